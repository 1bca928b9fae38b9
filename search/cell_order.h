#pragma once

#include <string_view>

namespace netskim {

// How a list's cell sorts. A size ("900 KB", "1.0 MB", "20480") or a plain number sorts by
// its value, before any text; a cell that holds nothing ("", "-") sorts after everything, in
// either direction; any other cell is text, which the list compares by collation.
struct CellOrder {
  enum class Kind { Number, Text, Missing };
  Kind kind = Kind::Text;
  double value = 0;  // bytes for a size
};

// The cell's order from its UTF-8 text.
CellOrder cellOrder(std::string_view text);

}  // namespace netskim
