#include "app/program_starter.h"

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace netskim {

bool fileExistsOnDisk(const std::string& path) {
  return QFileInfo(QString::fromLatin1(path)).isFile();
}

bool startProgramDetached(const std::string& path) {
  return QProcess::startDetached(QString::fromLatin1(path), QStringList());
}

}  // namespace netskim
