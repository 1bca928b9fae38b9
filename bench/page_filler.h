#pragma once
// The markup that pads a benchmark's page between its entries: one piece repeated as often as
// it fits, then blanks up to the size asked for.

#include <string>

namespace netskim::bench {

inline std::string repeatedToSize(const std::string& piece, size_t size) {
  std::string text;
  while (text.size() + piece.size() <= size) text += piece;
  text.append(size - text.size(), ' ');
  return text;
}

}  // namespace netskim::bench
