#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace netskim {

class MessageBoxes;

// Hands an address to the desktop's browser or mail program, as one argument and never
// through a shell. The program does not wait for it: `open` returns at once, and `failed`
// is called later, with the opener's reason, if the desktop's opener could not open it.
class UrlOpener {
 public:
  using FailureHandler = std::function<void(const QString& reason)>;
  virtual ~UrlOpener() = default;
  virtual void open(const QString& address, FailureHandler failed) = 0;
};

// Read the same way everywhere, so the address checked is the address opened.
QUrl parsedAddress(const QString& address);

// Whether an address taken from a page may reach the desktop: http, https and ftp addresses
// of a host. Anything else (a file, a script, a share, a text without a scheme) could make
// the desktop run or reveal something the page's writer chose.
bool isOpenablePageAddress(const QString& address);

// Opens an address taken from a page, refusing any other kind with a message that names it;
// a message also names an address the desktop could not open, when its opener says so.
void openPageAddress(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
                     const QString& address);

// Opens one of the program's own addresses (its help, its home page, its mail address); a
// message names it when the desktop could not open it.
void openOwnAddress(UrlOpener& urls, MessageBoxes& messages, QWidget* parent,
                    const QString& address);

}  // namespace netskim
