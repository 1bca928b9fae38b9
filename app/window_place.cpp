#include "app/window_place.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

namespace netskim {
namespace {

// A saved geometry is some 70 bytes; a file far larger is no place of ours.
constexpr qint64 kLargestPlace = 4096;

QString placeFile(const std::string& settingsDirectory) {
  return QDir(QString::fromStdString(settingsDirectory))
      .filePath(QString::fromLatin1(kWindowPlaceFile));
}

}  // namespace

bool restoreWindowPlace(QWidget& window, const std::string& settingsDirectory) {
  QFile file(placeFile(settingsDirectory));
  if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestPlace) return false;
  // Qt moves a place that lies off every screen of today back onto one.
  return window.restoreGeometry(file.read(kLargestPlace));
}

bool saveWindowPlace(const QWidget& window, const std::string& settingsDirectory) {
  QSaveFile file(placeFile(settingsDirectory));
  if (!file.open(QIODevice::WriteOnly)) return false;
  file.write(window.saveGeometry());
  return file.commit();
}

}  // namespace netskim
