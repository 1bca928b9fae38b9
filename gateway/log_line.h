#pragma once
// What the gateway writes into its log comes partly from outside (the request line, the search
// words, the instance's own texts): written as it came, a line end would forge a log line and
// an escape would drive the terminal.

#include <QString>
#include <QStringView>

namespace netskim::gateway {

// `text` with every character that is not printable (the C0 and C1 controls, DEL, format and
// line or paragraph separators, a lone surrogate) written "\x1B" up to U+00FF and "\u{200E}"
// beyond, and a backslash written "\\", so that an escape in the text cannot pass for one made
// here.
QString loggable(QStringView text);

}  // namespace netskim::gateway
