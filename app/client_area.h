#pragma once

#include "ui/twips.h"

#include <QWidget>

namespace netskim {

// The window's client area. The controls stand where the layout puts them, in twips, except
// the docked bars: one along the top edge and one along the bottom edge, each as wide as the
// area and as high as designed, whatever size the window takes.
class ClientArea : public QWidget {
 public:
  explicit ClientArea(QWidget* parent) : QWidget(parent) {}

  // The bar stands at its designed place until the area takes its size.
  void dockAlongTop(QWidget* bar, TwipsBox designed);
  void dockAlongBottom(QWidget* bar, TwipsBox designed);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeBars();

  QWidget* top_ = nullptr;
  int topHeight_ = 0;
  QWidget* bottom_ = nullptr;
  int bottomHeight_ = 0;
};

}  // namespace netskim
