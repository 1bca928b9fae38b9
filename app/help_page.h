#pragma once

#include <QString>
#include <QStringList>

#include <string>

class QWidget;

namespace netskim {

class MessageBoxes;
class UrlOpener;

// Where the help page shipped with the program may stand, in the order looked at: beside the
// program ("help/index.html": the build tree, the demo folder), then where an install puts the
// program's data ("share/netskim/help/index.html" of the prefix whose "bin" holds the program).
QStringList helpPageLocations(const QString& programDirectory);

// Opens the help: the address the endpoints set, when they set one; else the first shipped
// help page that exists, as a file:// address. A message says where the page was looked for
// when none exists, and names an address the desktop could not open.
void openHelp(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
              const std::string& helpAddress, const QStringList& shippedPages);

}  // namespace netskim
