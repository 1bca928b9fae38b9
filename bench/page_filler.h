#pragma once
// The markup that pads a benchmark's page between its entries: one piece repeated as often as
// it fits, then blanks up to the size asked for; and a page of a given size with its entries
// spread evenly over it.

#include <functional>
#include <string>
#include <vector>

namespace netskim::bench {

inline std::string repeatedToSize(const std::string& piece, size_t size) {
  std::string text;
  while (text.size() + piece.size() <= size) text += piece;
  text.append(size - text.size(), ' ');
  return text;
}

// A page of `size` bytes: `head`, each entry followed by the filler (`fill(entry, bytes)`) that
// takes it to its even share of the room between head and tail, blanks, then `tail`.
inline std::string spreadOverPage(const std::string& head, const std::vector<std::string>& entries,
                                  const std::string& tail, size_t size,
                                  const std::function<std::string(int, size_t)>& fill) {
  std::string text = head;
  const size_t perEntry = (size - head.size() - tail.size()) / entries.size();
  for (size_t i = 0; i < entries.size(); ++i)
    text += entries[i] + fill(static_cast<int>(i), perEntry - entries[i].size());
  text.append(size - tail.size() - text.size(), ' ');
  return text + tail;
}

}  // namespace netskim::bench
