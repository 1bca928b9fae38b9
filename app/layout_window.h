#pragma once

#include <optional>

namespace netskim {

// The control properties the proportional layout reads and writes, in twips (FontSize in
// points). A line control is placed by its end points Y1, X1, Y2, X2 instead of
// Top, Left, Height, Width.
enum class LayoutProperty { Top, Left, Height, Width, FontSize, RightMargin, Y1, X1, Y2, X2 };

// One control of a window, seen by the layout.
class LayoutControl {
 public:
  virtual ~LayoutControl() = default;

  virtual bool isLine() const = 0;
  // Empty when the control has no such property or it cannot be read.
  virtual std::optional<double> get(LayoutProperty property) const = 0;
  // False when the control lacks the property or refuses the value; nothing changes then.
  virtual bool set(LayoutProperty property, int value) = 0;
};

// A window whose controls keep their proportions, seen by the layout. Sizes are in twips; the
// toolkit adapter converts to its own units.
class LayoutWindow {
 public:
  virtual ~LayoutWindow() = default;

  // The outer size.
  virtual double height() const = 0;
  virtual double width() const = 0;
  // A size the window cannot take is ignored. Either may raise the window's resize
  // notification, and so run the layout's resize, before it returns.
  virtual void setHeight(double twips) = 0;
  virtual void setWidth(double twips) = 0;

  virtual bool isMaximised() const = 0;
  virtual double screenHeight() const = 0;
  virtual double screenWidth() const = 0;

  virtual bool persistentRedraw() const = 0;
  virtual void setPersistentRedraw(bool on) = 0;

  // Controls in a fixed order: index i names the same control on every call.
  virtual int controlCount() const = 0;
  // Null for an index the window does not hold.
  virtual LayoutControl* control(int index) = 0;
};

}  // namespace netskim
