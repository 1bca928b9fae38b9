#pragma once

#include <QRect>
#include <QString>

#include <cmath>

namespace netskim {

// The window is laid out in twips: 15 to a logical pixel (1440 to the inch at 96 dpi).
inline constexpr double kTwipsPerPixel = 15.0;

inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

// left, top, width, height in twips.
inline QRect twipsRect(int left, int top, int width, int height) {
  return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
               twipsToPixels(height));
}

struct TwipsBox {
  int left, top, width, height;
};

// Names a control as the program names it and places it in its parent, in twips.
template <typename Control>
Control* placeInTwips(Control* control, const char* name, TwipsBox box) {
  control->setObjectName(QString::fromLatin1(name));
  control->setGeometry(twipsRect(box.left, box.top, box.width, box.height));
  return control;
}

}  // namespace netskim
