#include "app/change_size.h"

#include <cmath>
#include <limits>
#include <optional>

namespace netskim {
namespace {

// A window this high and this wide on the screen keeps its size at recordLayout.
constexpr double kDesignScreenHeight = 7290.0;
constexpr double kDesignScreenWidth = 9690.0;
// The first twips of the window's height (caption, menu, toolbar) do not scale.
constexpr double kFixedHeight = 400.0;

bool fitsInt(double v) {
  return v >= static_cast<double>(std::numeric_limits<int>::min()) &&
         v <= static_cast<double>(std::numeric_limits<int>::max());
}

// Nearest whole number, halves away from zero; empty for a value an int cannot hold.
std::optional<int> rounded(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  const double r = std::round(v);
  if (!fitsInt(r)) return std::nullopt;
  return static_cast<int>(r);
}

int readRounded(const LayoutControl& control, LayoutProperty property) {
  const std::optional<double> value = control.get(property);
  if (!value) return 0;
  return rounded(*value).value_or(0);
}

// Divides recorded values by the ratio recordedSpan / currentSpan. Computed as
// value * currentSpan / recordedSpan, which is the same number but exact whenever the result
// is whole, so that floor never falls one short through a rounded ratio.
struct Scale {
  double recordedSpan;
  double currentSpan;

  bool usable() const {
    return std::isfinite(recordedSpan) && std::isfinite(currentSpan) && recordedSpan > 0 &&
           currentSpan > 0;
  }
  // Empty when the result is too large for an int; that write is skipped.
  std::optional<int> floorOf(int value) const {
    const double v = std::floor(static_cast<double>(value) * currentSpan / recordedSpan);
    if (!std::isfinite(v) || !fitsInt(v)) return std::nullopt;
    return static_cast<int>(v);
  }
};

void write(LayoutControl& control, LayoutProperty property, std::optional<int> value) {
  // A refused write changes nothing and the next write runs all the same.
  if (value) control.set(property, *value);
}

// An odd size becomes the next even one.
std::optional<int> evenFontSize(std::optional<int> n) {
  if (!n) return std::nullopt;
  const long long even = static_cast<long long>(*n) + *n % 2;
  if (even > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(even);
}

}  // namespace

void ChangeSize::recordLayout(LayoutWindow& window, bool fillScreen) {
  skipNextResize_ = true;
  record(window);
  sizeToScreen(window, fillScreen);
  // Sizing the window raises a resize that may already have cleared the flag; the recorded
  // layout is complete, and the next resize is still the start size, not the user's.
  skipNextResize_ = true;
}

void ChangeSize::record(LayoutWindow& window) {
  recordedHeight_ = rounded(window.height()).value_or(0);
  recordedWidth_ = rounded(window.width()).value_or(0);

  const int count = window.controlCount();
  controls_.assign(count > 0 ? static_cast<std::size_t>(count) : 0, RecordedControl{});
  for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
    const LayoutControl* control = window.control(i);
    if (control == nullptr) continue;
    RecordedControl& r = controls_[static_cast<std::size_t>(i)];
    if (control->isLine()) {
      r.top = readRounded(*control, LayoutProperty::Y1);
      r.left = readRounded(*control, LayoutProperty::X1);
      r.height = readRounded(*control, LayoutProperty::Y2);
      r.width = readRounded(*control, LayoutProperty::X2);
    } else {
      r.top = readRounded(*control, LayoutProperty::Top);
      r.left = readRounded(*control, LayoutProperty::Left);
      r.height = readRounded(*control, LayoutProperty::Height);
      r.width = readRounded(*control, LayoutProperty::Width);
      r.fontSize = readRounded(*control, LayoutProperty::FontSize);
      r.rightMargin = readRounded(*control, LayoutProperty::RightMargin);
    }
  }
}

void ChangeSize::sizeToScreen(LayoutWindow& window, bool fillScreen) {
  if (!window.isMaximised() && !fillScreen) {
    const double height = window.height() * window.screenHeight() / kDesignScreenHeight;
    if (std::isfinite(height)) window.setHeight(height);
    const double width = window.width() * window.screenWidth() / kDesignScreenWidth;
    if (std::isfinite(width)) window.setWidth(width);
  } else {
    window.setHeight(window.screenHeight());
    window.setWidth(window.screenWidth());
  }
}

void ChangeSize::resize(LayoutWindow& window) {
  // The resize raised by our own size write below: the run that wrote it lays out the
  // settled size once the write returns.
  if (writingMinimumSize_) return;

  const bool redraw = window.persistentRedraw();
  window.setPersistentRedraw(true);
  if (skipNextResize_) {
    skipNextResize_ = false;
    return;
  }
  keepMinimumSize(window);
  layOut(window);
  window.setPersistentRedraw(redraw);
}

void ChangeSize::keepMinimumSize(LayoutWindow& window) {
  writingMinimumSize_ = true;
  const double minHeight = recordedHeight_ / 2.0;
  if (window.height() < minHeight) window.setHeight(minHeight);
  const double minWidth = recordedWidth_ / 2.0;
  if (window.width() < minWidth) window.setWidth(minWidth);
  writingMinimumSize_ = false;
}

void ChangeSize::layOut(LayoutWindow& window) {
  // From the size the window really took, which may not be the one asked for.
  const Scale vertical{recordedHeight_ - kFixedHeight, window.height() - kFixedHeight};
  const Scale horizontal{static_cast<double>(recordedWidth_), window.width()};
  // A window too low or too narrow to give a positive ratio is left as it is.
  if (!vertical.usable() || !horizontal.usable()) return;

  for (int i = 0; i < static_cast<int>(controls_.size()); ++i) {
    LayoutControl* control = window.control(i);
    if (control == nullptr) continue;
    const RecordedControl& r = controls_[static_cast<std::size_t>(i)];
    if (control->isLine()) {
      write(*control, LayoutProperty::Y1, vertical.floorOf(r.top));
      write(*control, LayoutProperty::X1, horizontal.floorOf(r.left));
      write(*control, LayoutProperty::Y2, vertical.floorOf(r.height));
      write(*control, LayoutProperty::X2, horizontal.floorOf(r.width));
    } else {
      write(*control, LayoutProperty::Top, vertical.floorOf(r.top));
      write(*control, LayoutProperty::Left, horizontal.floorOf(r.left));
      write(*control, LayoutProperty::Height, vertical.floorOf(r.height));
      write(*control, LayoutProperty::Width, horizontal.floorOf(r.width));
      write(*control, LayoutProperty::FontSize, evenFontSize(horizontal.floorOf(r.fontSize)));
      write(*control, LayoutProperty::RightMargin, vertical.floorOf(r.rightMargin));
    }
  }
}

}  // namespace netskim
