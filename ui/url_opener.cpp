#include "ui/url_opener.h"

#include "ui/message_boxes.h"

#include <QDesktopServices>
#include <QUrl>

namespace netskim {
namespace {

// Read the same way everywhere, so the address checked is the address opened.
QUrl parsedAddress(const QString& address) { return QUrl(address, QUrl::TolerantMode); }

void reportNotOpened(MessageBoxes& messages, QWidget* parent, const QString& address) {
  messages.show(parent, MessageIcon::Exclamation, kProductName,
                QStringLiteral("The desktop could not open %1").arg(address));
}

}  // namespace

bool DesktopUrlOpener::open(const QString& address) {
  return QDesktopServices::openUrl(parsedAddress(address));
}

bool isOpenablePageAddress(const QString& address) {
  const QUrl url = parsedAddress(address);
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("ftp");
}

void openPageAddress(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
                     const QString& address) {
  if (!isOpenablePageAddress(address)) {
    messages.show(parent, MessageIcon::Exclamation, kProductName,
                  QStringLiteral("This address was not opened: only http, https and ftp "
                                 "addresses are opened from a page.\r\n%1")
                      .arg(address));
    return;
  }
  if (!urls.open(address)) reportNotOpened(messages, parent, address);
}

void openOwnAddress(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
                    const QString& address) {
  if (!urls.open(address)) reportNotOpened(messages, parent, address);
}

}  // namespace netskim
