#pragma once

#include <QRect>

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

}  // namespace netskim
