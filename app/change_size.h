#pragma once

#include "app/layout_window.h"

#include <vector>

namespace netskim {

// Keeps a window's layout in proportion to its size: recordLayout records where every control
// stands, resize puts every control at the recorded place scaled to the window's current size.
// Every later resize computes from the recorded values, so resizing never drifts.
// (The form's names: recordLayout is Init, resize is FormResize, fillScreen is nWindStateGiven.)
class ChangeSize {
 public:
  // Records the layout of the window and sizes the window in proportion to the screen, or to
  // the full screen when it is maximised or fillScreen is true.
  void recordLayout(LayoutWindow& window, bool fillScreen = false);
  // Lays out the window's controls for its current size; the first call after recordLayout
  // only clears the skip flag.
  void resize(LayoutWindow& window);

 private:
  // A control's place when recordLayout ran; a line keeps Y1, X1, Y2, X2 in top, left, height,
  // width. Entries the control could not give stay 0. Held as int: a maximised window on a wide
  // screen is wider than 32767 twips.
  struct RecordedControl {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
    int fontSize = 0;
    int rightMargin = 0;
  };

  void record(LayoutWindow& window);
  void sizeToScreen(LayoutWindow& window, bool fillScreen);
  void keepMinimumSize(LayoutWindow& window);
  void layOut(LayoutWindow& window);

  bool skipNextResize_ = false;
  // Set while resize writes the window's size: the resize that write raises is already
  // handled by the run that made it.
  bool writingMinimumSize_ = false;
  int recordedHeight_ = 0;
  int recordedWidth_ = 0;
  std::vector<RecordedControl> controls_;
};

}  // namespace netskim
