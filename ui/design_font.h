#pragma once

#include <QFont>
#include <QStringList>

namespace netskim {

// The window is laid out in twips for an 8-point sans-serif font; a larger desktop default
// would not fit the labels and tabs.
inline QFont designFont() {
  QFont font;
  font.setFamilies(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
  font.setPointSize(8);
  return font;
}

}  // namespace netskim
