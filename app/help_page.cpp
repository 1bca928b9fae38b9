#include "app/help_page.h"

#include "ui/message_boxes.h"
#include "ui/url_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace netskim {

QStringList helpPageLocations(const QString& programDirectory) {
  const QDir program(programDirectory);
  // NETSKIM_INSTALLED_HELP_PAGE is the installed page's path from the installed program's
  // directory, as the build's install directories place them ("../share/netskim/...").
  return {QDir::cleanPath(program.filePath(QStringLiteral("help/index.html"))),
          QDir::cleanPath(program.filePath(QStringLiteral(NETSKIM_INSTALLED_HELP_PAGE)))};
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
