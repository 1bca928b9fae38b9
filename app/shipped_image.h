#pragma once

#include <QPixmap>
#include <QString>

namespace netskim {

// One of the program's own pictures (the PNG files compiled in under ":/images/"). They are
// read as PNG outright: left to guess, Qt's reader first loads and asks every image-format
// plugin on the system, which costs the window milliseconds before it can show.
QPixmap shippedImage(const QString& fileName);

}  // namespace netskim
