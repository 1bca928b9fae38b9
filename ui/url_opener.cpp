#include "ui/url_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace netskim {

void DesktopUrlOpener::open(const QString& address) {
  QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
}

}  // namespace netskim
