#pragma once
// A dark desktop palette, as a dark colour scheme gives Qt: for the tests that check the
// window follows it and for the screenshot of it.

#include <QColor>
#include <QPalette>

#include <utility>

namespace netskim::test {

inline QPalette darkPalette() {
  QPalette dark;
  const QColor window(45, 45, 48), base(30, 30, 30), text(235, 235, 235);
  for (const auto& [role, colour] :
       {std::pair{QPalette::Window, window}, {QPalette::Base, base},
        {QPalette::AlternateBase, QColor(40, 40, 40)}, {QPalette::Button, window},
        {QPalette::WindowText, text}, {QPalette::Text, text}, {QPalette::ButtonText, text},
        {QPalette::Light, QColor(90, 90, 90)}, {QPalette::Midlight, QColor(70, 70, 70)},
        {QPalette::Mid, QColor(60, 60, 60)}, {QPalette::Dark, QColor(20, 20, 20)},
        {QPalette::Shadow, QColor(0, 0, 0)}, {QPalette::ToolTipBase, base},
        {QPalette::ToolTipText, text}, {QPalette::PlaceholderText, QColor(150, 150, 150)}})
    dark.setColor(role, colour);
  return dark;
}

}  // namespace netskim::test
