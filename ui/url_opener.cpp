#include "ui/url_opener.h"

#include "ui/message_boxes.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace netskim {
namespace {

// The failure comes when the opener ends, maybe after the widget that asked is gone.
UrlOpener::FailureHandler reportNotOpened(MessageBoxes& messages, QWidget* parent,
                                          const QString& address) {
  return [&messages, asker = QPointer<QWidget>(parent), address](const QString& reason) {
    messages.show(asker.data(), MessageIcon::Exclamation, kProductName,
                  QStringLiteral("The desktop could not open %1\r\n%2").arg(address, reason));
  };
}

}  // namespace

QUrl parsedAddress(const QString& address) { return QUrl(address, QUrl::TolerantMode); }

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
  urls.open(address, reportNotOpened(messages, parent, address));
}

void openOwnAddress(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
                    const QString& address) {
  urls.open(address, reportNotOpened(messages, parent, address));
}

}  // namespace netskim
