/*
 * Turns the text of list cells into a kind and a number to sort by, checked over one table. Sizes
 * become bytes in steps of 1024, blanks and dashes count as missing, and what is not wholly a
 * number with a known unit stays text.
 */
#include "search/cell_order.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

using Kind = CellOrder::Kind;

struct Case {
  const char* text;
  Kind kind;
  double value;
};

constexpr double kKilo = 1024;

// What a list's cells say, as the catalogue, the file search and the sites write them.
const Case kCases[] = {
    {"900 KB", Kind::Number, 900 * kKilo},
    {"1.0 MB", Kind::Number, kKilo * kKilo},
    {"1.7 MB", Kind::Number, 1.7 * kKilo * kKilo},
    {"12 kb", Kind::Number, 12 * kKilo},
    {"2 GiB", Kind::Number, 2 * kKilo * kKilo * kKilo},
    {"20480", Kind::Number, 20480},
    {"  20480 ", Kind::Number, 20480},
    {"1,234,567", Kind::Number, 1234567},
    {"1,234 bytes", Kind::Number, 1234},
    {"3.5", Kind::Number, 3.5},
    {"-", Kind::Missing, 0},
    {"", Kind::Missing, 0},
    {"  ", Kind::Missing, 0},
    {"--", Kind::Missing, 0},
    {"<Dir>", Kind::Text, 0},
    {"7-Zip", Kind::Text, 0},
    {"2 apples", Kind::Text, 0},
    {"1,23", Kind::Text, 0},
    {",123", Kind::Text, 0},
    {"1.", Kind::Text, 0},
    {"1.2.3", Kind::Text, 0},
    {"-5", Kind::Text, 0},
    {"Linux/Windows", Kind::Text, 0},
};

TEST(CellOrder, ReadsSizesNumbersAndEmptyCells) {
  for (const Case& c : kCases) {
    const CellOrder order = cellOrder(c.text);
    EXPECT_EQ(order.kind, c.kind) << '"' << c.text << '"';
    // The zeros in the rows of the other kinds are fillers: their value is not checked.
    if (c.kind == Kind::Number) {
      EXPECT_DOUBLE_EQ(order.value, c.value) << c.text;
    }
  }
}

TEST(CellOrder, PutsKilobytesBeforeMegabytes) {
  // In bytes this is 921,600 against 1,048,576; compared as text, "900 KB" would come last.
  EXPECT_LT(cellOrder("900 KB").value, cellOrder("1.0 MB").value);
  EXPECT_LT(cellOrder("999 KB").value, cellOrder("1.0 MB").value);
}

}  // namespace
}  // namespace netskim
