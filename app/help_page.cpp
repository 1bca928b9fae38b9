#include "app/help_page.h"

#include "app/shipped_file.h"

#include "ui/message_boxes.h"
#include "ui/url_opener.h"

#include <QFileInfo>
#include <QUrl>

namespace netskim {

QStringList helpPageLocations(const QString& programDirectory) {
  // NETSKIM_INSTALLED_HELP_PAGE is set by the build from its install directories.
  return shippedFileLocations(programDirectory, QStringLiteral("help/index.html"),
                              QStringLiteral(NETSKIM_INSTALLED_HELP_PAGE));
}

void openHelp(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
              const std::string& helpAddress, const QStringList& shippedPages) {
  if (!helpAddress.empty()) {
    openOwnAddress(urls, messages, parent, QString::fromLatin1(helpAddress));
    return;
  }
  for (const QString& page : shippedPages) {
    if (!QFileInfo(page).isFile()) continue;
    openOwnAddress(urls, messages, parent,
                   QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded));
    return;
  }
  messages.show(parent, MessageIcon::Exclamation, kProductName,
                QStringLiteral("The help page was not found. It is looked for at:\r\n%1")
                    .arg(shippedPages.join(QStringLiteral("\r\n"))));
}

}  // namespace netskim
