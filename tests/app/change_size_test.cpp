#include "app/change_size.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace netskim {
namespace {

using P = LayoutProperty;
using Values = std::map<P, double>;

// A control holding just the properties it is given; writes to any other are ignored.
class FakeControl : public LayoutControl {
 public:
  FakeControl(bool line, Values values, std::set<P> refused, const bool* windowRedraw)
      : line_(line), values_(std::move(values)), refused_(std::move(refused)),
        windowRedraw_(windowRedraw) {}

  bool isLine() const override { return line_; }
  std::optional<double> get(P p) const override {
    const auto it = values_.find(p);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool set(P p, int value) override {
    if (!*windowRedraw_) wroteWithoutRedraw = true;
    if (!values_.contains(p) || refused_.contains(p)) return false;
    values_[p] = value;
    return true;
  }
  const Values& values() const { return values_; }
  void put(P p, double v) { values_[p] = v; }

  bool wroteWithoutRedraw = false;

 private:
  bool line_;
  Values values_;
  std::set<P> refused_;
  const bool* windowRedraw_;
};

class FakeWindow : public LayoutWindow {
 public:
  FakeWindow(double height, double width) : height_(height), width_(width) {}

  FakeControl& add(Values values, std::set<P> refused = {}) {
    return controls_.emplace_back(false, std::move(values), std::move(refused), &redraw_);
  }
  FakeControl& addLine(Values values) {
    return controls_.emplace_back(true, std::move(values), std::set<P>{}, &redraw_);
  }

  double height() const override { return height_; }
  double width() const override { return width_; }
  void setHeight(double twips) override {
    if (!refusesSizes) height_ = twips;
    if (onResize) onResize();
  }
  void setWidth(double twips) override {
    if (!refusesSizes) width_ = twips;
    if (onResize) onResize();
  }
  bool isMaximised() const override { return maximised; }
  double screenHeight() const override { return screenHeight_; }
  double screenWidth() const override { return screenWidth_; }
  bool persistentRedraw() const override { return redraw_; }
  void setPersistentRedraw(bool on) override { redraw_ = on; }
  int controlCount() const override { return static_cast<int>(controls_.size()); }
  LayoutControl* control(int i) override {
    if (i < 0 || i >= controlCount()) return nullptr;
    return &controls_[static_cast<std::size_t>(i)];
  }

  // The user drags the window to a new size; no notification.
  void resizeTo(double height, double width) {
    height_ = height;
    width_ = width;
  }

  bool maximised = false;
  bool refusesSizes = false;
  double screenHeight_ = 7290;
  double screenWidth_ = 9690;
  bool redraw_ = false;
  // The window's resize notification, raised by every size write.
  std::function<void()> onResize;

 private:
  double height_;
  double width_;
  std::deque<FakeControl> controls_;  // stable addresses
};

// 4000 scaling twips high, 8000 wide: a height of 5400 and a width of 10000 give ratios 0.8.
constexpr double kHeight = 4400;
constexpr double kWidth = 8000;

// Records the layout at kHeight x kWidth on a screen that keeps that size, and spends the skip.
void recordAt(ChangeSize& layout, FakeWindow& window) {
  layout.recordLayout(window);
  layout.resize(window);
}

Values box(double top, double left, double height, double width) {
  return {{P::Top, top}, {P::Left, left}, {P::Height, height}, {P::Width, width}};
}

Values richText(double top, double left, double height, double width, double font,
                double margin) {
  Values v = box(top, left, height, width);
  v[P::FontSize] = font;
  v[P::RightMargin] = margin;
  return v;
}

struct ArithmeticCase {
  const char* name;
  bool line;
  Values recorded;
  double height;
  double width;
  Values expected;  // every property the control holds afterwards
};
void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.name; }

class LayoutArithmetic : public ::testing::TestWithParam<ArithmeticCase> {};

TEST_P(LayoutArithmetic, PlacesTheControlFromItsRecordedValues) {
  const ArithmeticCase& c = GetParam();
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = c.line ? window.addLine(c.recorded) : window.add(c.recorded);
  ChangeSize layout;
  recordAt(layout, window);

  window.resizeTo(c.height, c.width);
  layout.resize(window);
  EXPECT_EQ(control.values(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LayoutArithmetic,
    ::testing::Values(
        ArithmeticCase{"RatioOneKeepsPlacesAndEvensAnOddFont", false,
                       richText(1000, 2000, 500, 3000, 9, 700), kHeight, kWidth,
                       richText(1000, 2000, 500, 3000, 10, 700)},
        ArithmeticCase{"RatioOneKeepsAnEvenFont", false, richText(1000, 2000, 500, 3000, 8, 700),
                       kHeight, kWidth, richText(1000, 2000, 500, 3000, 8, 700)},
        ArithmeticCase{"RatioPointEightGrowsEverything", false,
                       richText(1000, 2000, 500, 3000, 8, 700), 5400, 10000,
                       richText(1250, 2500, 625, 3750, 10, 875)},
        ArithmeticCase{"RatioPointEightFontNineFloorsToElevenThenTwelve", false,
                       richText(0, 0, 0, 0, 9, 0), 5400, 10000, richText(0, 0, 0, 0, 12, 0)},
        // Vertical ratio 0.5, horizontal 1: the margin follows the height, the font the width.
        ArithmeticCase{"RightMarginAndTopFollowTheVerticalRatio", false,
                       richText(1000, 2000, 500, 3000, 9, 700), 8400, kWidth,
                       richText(2000, 2000, 1000, 3000, 10, 1400)},
        ArithmeticCase{"LeftWidthAndFontFollowTheHorizontalRatio", false,
                       richText(1000, 2000, 500, 3000, 9, 700), kHeight, 4000,
                       richText(1000, 1000, 500, 1500, 4, 700)},
        // 333 * 1.25 = 416.25 and 1001 * 1.125 = 1126.125: the fractions are dropped.
        ArithmeticCase{"FloorsEveryValue", false, box(333, 1001, 333, 1001), 5400, 9000,
                       box(416, 1126, 416, 1126)},
        // Shrinking floors downwards too: 1001 * 0.75 = 750.75.
        ArithmeticCase{"FloorsWhenShrinking", false, box(1001, 1001, 0, 0), 3400, 6000,
                       box(750, 750, 0, 0)},
        ArithmeticCase{"RecordsValuesRoundedToWholeNumbers", false,
                       richText(1000.5, 1999.4, 500.6, 3000, 8.5, 700.2), kHeight, kWidth,
                       richText(1001, 1999, 501, 3000, 10, 700)},
        ArithmeticCase{"LineScalesItsEndPoints", true,
                       {{P::Y1, 100}, {P::X1, 200}, {P::Y2, 300}, {P::X2, 400}}, 5400, 10000,
                       {{P::Y1, 125}, {P::X1, 250}, {P::Y2, 375}, {P::X2, 500}}},
        ArithmeticCase{"ControlWithoutFontOrMarginKeepsWithoutThem", false,
                       box(1000, 2000, 500, 3000), 5400, 10000, box(1250, 2500, 625, 3750)},
        ArithmeticCase{"ControlWithoutAnyPropertyStaysEmpty", false, {}, 5400, 10000, {}},
        // A window wider than 32767 twips and a control to match.
        ArithmeticCase{"HoldsValuesBeyondSixteenBits", false, box(0, 36000, 0, 40000), kHeight,
                       16000, box(0, 72000, 0, 80000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeSizeTest, WideRecordedWindowScalesWithoutOverflow) {
  FakeWindow window(kHeight, 40000);
  FakeControl& control = window.add(box(0, 20000, 0, 39000));
  ChangeSize layout;
  recordAt(layout, window);
  window.resizeTo(kHeight, 40000);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(0, 20000, 0, 39000));
  window.resizeTo(kHeight, 20000);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(0, 10000, 0, 19500));
}

TEST(ChangeSizeTest, FirstResizeAfterRecordingOnlyClearsTheSkipFlag) {
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = window.add(box(1000, 2000, 500, 3000));
  ChangeSize layout;
  layout.recordLayout(window);

  window.resizeTo(5400, 10000);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(1000, 2000, 500, 3000));
  EXPECT_TRUE(window.persistentRedraw()) << "the skipped run leaves redraw on";

  layout.resize(window);
  EXPECT_EQ(control.values(), box(1250, 2500, 625, 3750));
}

TEST(ChangeSizeTest, ResizesRaisedByRecordingLeaveTheNextResizeSkipped) {
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = window.add(box(1000, 2000, 500, 3000));
  window.screenHeight_ = 2 * 7290;
  window.screenWidth_ = 2 * 9690;
  ChangeSize layout;
  window.onResize = [&] { layout.resize(window); };
  layout.recordLayout(window);
  window.onResize = nullptr;
  EXPECT_DOUBLE_EQ(window.height(), 2 * kHeight);
  EXPECT_DOUBLE_EQ(window.width(), 2 * kWidth);

  const Values before = control.values();
  window.resizeTo(5400, 10000);
  layout.resize(window);
  EXPECT_EQ(control.values(), before) << "the first resize after recording is skipped";
  layout.resize(window);
  EXPECT_EQ(control.values(), box(1250, 2500, 625, 3750));
}

struct ScreenCase {
  const char* name;
  double screenHeight;
  double screenWidth;
  bool maximised;
  bool fillScreen;
  double expectedHeight;
  double expectedWidth;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class RecordingSizing : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RecordingSizing, SizesTheWindowToTheScreen) {
  const ScreenCase& c = GetParam();
  FakeWindow window(kHeight, kWidth);
  window.screenHeight_ = c.screenHeight;
  window.screenWidth_ = c.screenWidth;
  window.maximised = c.maximised;
  ChangeSize layout;
  layout.recordLayout(window, c.fillScreen);
  EXPECT_DOUBLE_EQ(window.height(), c.expectedHeight);
  EXPECT_DOUBLE_EQ(window.width(), c.expectedWidth);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordingSizing,
    ::testing::Values(ScreenCase{"DesignScreenKeepsTheSize", 7290, 9690, false, false, kHeight,
                                 kWidth},
                      ScreenCase{"HeightOfDesignScreenKeepsTheHeight", 7290, 14535, false, false,
                                 kHeight, 12000},
                      ScreenCase{"WidthOfDesignScreenKeepsTheWidth", 10935, 9690, false, false,
                                 6600, kWidth},
                      ScreenCase{"MaximisedTakesTheScreen", 11520, 30720, true, false, 11520,
                                 30720},
                      ScreenCase{"WindStateGivenTakesTheScreen", 7290, 9690, false, true, 7290,
                                 9690},
                      // A wide screen: more than 32767 twips across.
                      ScreenCase{"MaximisedOnAWideScreen", 21600, 57600, true, false, 21600,
                                 57600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeSizeTest, MaximisedWindowLaysOutFromItsScreenSizedRecord) {
  FakeWindow window(21600, 57600);
  window.maximised = true;
  window.screenHeight_ = 21600;
  window.screenWidth_ = 57600;
  FakeControl& control = window.add(box(0, 40000, 0, 50000));
  ChangeSize layout;
  recordAt(layout, window);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(0, 40000, 0, 50000));
}

struct MinimumCase {
  const char* name;
  double height;
  double width;
  double snappedHeight;
  double snappedWidth;
};
void PrintTo(const MinimumCase& c, std::ostream* os) { *os << c.name; }

class MinimumSize : public ::testing::TestWithParam<MinimumCase> {};

TEST_P(MinimumSize, SnapsBackToHalfTheRecordedSize) {
  const MinimumCase& c = GetParam();
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = window.add(box(1000, 2000, 0, 0));
  ChangeSize layout;
  recordAt(layout, window);

  window.resizeTo(c.height, c.width);
  layout.resize(window);
  EXPECT_DOUBLE_EQ(window.height(), c.snappedHeight);
  EXPECT_DOUBLE_EQ(window.width(), c.snappedWidth);

  // Laid out for the snapped size, exactly as a window dragged to it.
  FakeWindow reference(kHeight, kWidth);
  FakeControl& expected = reference.add(box(1000, 2000, 0, 0));
  ChangeSize referenceLayout;
  recordAt(referenceLayout, reference);
  reference.resizeTo(c.snappedHeight, c.snappedWidth);
  referenceLayout.resize(reference);
  EXPECT_EQ(control.values(), expected.values());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MinimumSize,
    ::testing::Values(MinimumCase{"TooLow", 1000, kWidth, 2200, kWidth},
                      MinimumCase{"TooNarrow", kHeight, 3000, kHeight, 4000},
                      MinimumCase{"TooSmall", 0, 0, 2200, 4000},
                      MinimumCase{"ExactlyHalfStays", 2200, 4000, 2200, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeSizeTest, NestedResizesFromTheSizeWritesAreHarmless) {
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = window.add(richText(1000, 2000, 500, 3000, 9, 700));
  ChangeSize layout;
  recordAt(layout, window);
  window.setPersistentRedraw(false);
  int notifications = 0;
  window.onResize = [&] {
    ++notifications;
    layout.resize(window);
  };

  window.resizeTo(1000, 3000);
  layout.resize(window);
  EXPECT_EQ(notifications, 2);
  EXPECT_DOUBLE_EQ(window.height(), 2200);
  EXPECT_DOUBLE_EQ(window.width(), 4000);
  // (4400 - 400) / (2200 - 400) and 8000 / 4000.
  EXPECT_EQ(control.values(), richText(450, 1000, 225, 1500, 4, 315));
  EXPECT_FALSE(window.persistentRedraw()) << "the outer run puts redraw back";
}

TEST(ChangeSizeTest, WindowRefusingTheMinimumSizeIsLaidOutAsItIs) {
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = window.add(box(1000, 2000, 0, 0));
  ChangeSize layout;
  recordAt(layout, window);
  window.refusesSizes = true;
  window.onResize = [&] { layout.resize(window); };

  window.resizeTo(2400, 2000);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(500, 500, 0, 0));
}

struct UnusableCase {
  const char* name;
  double recordedHeight;
  double recordedWidth;
  double height;
  double width;
};
void PrintTo(const UnusableCase& c, std::ostream* os) { *os << c.name; }

class UnusableRatio : public ::testing::TestWithParam<UnusableCase> {};

TEST_P(UnusableRatio, LeavesTheControlsAlone) {
  const UnusableCase& c = GetParam();
  FakeWindow window(c.recordedHeight, c.recordedWidth);
  FakeControl& control = window.add(box(1000, 2000, 500, 3000));
  ChangeSize layout;
  recordAt(layout, window);
  window.setPersistentRedraw(false);
  window.refusesSizes = true;  // so the minimum size cannot lift the window
  window.resizeTo(c.height, c.width);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(1000, 2000, 500, 3000));
  EXPECT_FALSE(window.persistentRedraw());
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnusableRatio,
    ::testing::Values(UnusableCase{"CurrentHeightAtFixedPart", kHeight, kWidth, 400, kWidth},
                      UnusableCase{"CurrentHeightBelowFixedPart", kHeight, kWidth, 300, kWidth},
                      UnusableCase{"RecordedHeightAtFixedPart", 400, kWidth, 400, kWidth},
                      UnusableCase{"ZeroWidth", kHeight, kWidth, kHeight, 0},
                      UnusableCase{"ZeroRecordedWidth", kHeight, 0, kHeight, kWidth}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeSizeTest, RefusedWriteDoesNotStopTheOthers) {
  FakeWindow window(kHeight, kWidth);
  FakeControl& stubborn = window.add(richText(1000, 2000, 500, 3000, 8, 700), {P::Top});
  FakeControl& next = window.add(box(100, 100, 100, 100));
  ChangeSize layout;
  recordAt(layout, window);
  window.resizeTo(5400, 10000);
  layout.resize(window);
  EXPECT_EQ(stubborn.values(), richText(1000, 2500, 625, 3750, 10, 875));
  EXPECT_EQ(next.values(), box(125, 125, 125, 125));
}

TEST(ChangeSizeTest, RedrawIsOnWhileLayingOutAndRestoredAfter) {
  for (const bool before : {false, true}) {
    FakeWindow window(kHeight, kWidth);
    FakeControl& control = window.add(box(1000, 2000, 500, 3000));
    ChangeSize layout;
    recordAt(layout, window);
    window.setPersistentRedraw(before);
    window.resizeTo(5400, 10000);
    layout.resize(window);
    EXPECT_FALSE(control.wroteWithoutRedraw);
    EXPECT_EQ(window.persistentRedraw(), before);
  }
}

TEST(ChangeSizeTest, RepeatedResizesNeverDrift) {
  FakeWindow window(kHeight, kWidth);
  const Values start = richText(1001, 2003, 507, 3011, 9, 703);
  FakeControl& control = window.add(start);
  FakeControl& line = window.addLine({{P::Y1, 17}, {P::X1, 29}, {P::Y2, 333}, {P::X2, 777}});
  ChangeSize layout;
  recordAt(layout, window);

  for (const auto& [h, w] : std::vector<std::pair<double, double>>{
           {5400, 10000}, {2300, 4100}, {9999, 15013}, {3001, 7777}, {4399, 8001}}) {
    window.resizeTo(h, w);
    layout.resize(window);
  }
  window.resizeTo(kHeight, kWidth);
  layout.resize(window);
  EXPECT_EQ(control.values(), richText(1001, 2003, 507, 3011, 10, 703));
  EXPECT_EQ(line.values(), (Values{{P::Y1, 17}, {P::X1, 29}, {P::Y2, 333}, {P::X2, 777}}));
}

TEST(ChangeSizeTest, RecordingAgainTakesTheNewLayout) {
  FakeWindow window(kHeight, kWidth);
  FakeControl& control = window.add(box(1000, 2000, 500, 3000));
  ChangeSize layout;
  recordAt(layout, window);
  control.put(P::Top, 3000);
  FakeControl& added = window.add(box(10, 20, 30, 40));
  recordAt(layout, window);

  window.resizeTo(5400, 10000);
  layout.resize(window);
  EXPECT_EQ(control.values(), box(3750, 2500, 625, 3750));
  EXPECT_EQ(added.values(), box(12, 25, 37, 50));
}

}  // namespace
}  // namespace netskim
