#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace netskim {

// The earlier searches of each entry box, most recent first, and whether they are kept at
// all. It lives in a file of its own in the user's data directory, never in Netskim.ini:
//
//   Netskim search history 1
//   keep<TAB>yes
//   Text1<TAB>first keywords
//   Text1<TAB>older keywords
//
// A box's entries stand in its order, most recent first. In an entry "\\", "\t", "\n" and
// "\r" stand for a backslash, a tab and the two line ends, so every entry is one line.
struct SearchHistory {
  // Entries a box keeps; an older one goes when a new one comes.
  static constexpr std::size_t kEntriesPerBox = 200;
  // The boxes a file is read for, and the longest box name: the program has six boxes.
  static constexpr std::size_t kBoxes = 16;
  static constexpr std::size_t kLongestBoxName = 64;
  // The longest entry kept, in UTF-8 bytes; a longer search is not remembered.
  static constexpr std::size_t kLongestEntry = 1000;

  struct Box {
    std::string name;
    std::vector<std::string> entries;
  };

  bool keeping = true;
  std::vector<Box> boxes;

  // The entries of a box, most recent first; none for a box never searched.
  const std::vector<std::string>& entries(std::string_view box) const;
  // Puts `text` first in the box's entries (an equal older one goes), dropping the oldest
  // beyond kEntriesPerBox. An empty text, one longer than kLongestEntry, one that is not
  // UTF-8, and a box name that could not be read back change nothing. False when nothing
  // changed.
  bool add(std::string_view box, std::string_view text);
  // Forgets every entry; the keep setting stays.
  void clear() { boxes.clear(); }
};

// Reads whatever the file holds: a text whose first line is not the one above is no history
// (empty); a line that is not one of the above is skipped, as is an entry that add() would
// refuse; a box's entries past kEntriesPerBox, and boxes past kBoxes, are dropped. Never
// fails.
SearchHistory parseSearchHistory(std::string_view text);
// The file's text, which parseSearchHistory reads back as it stands.
std::string formatSearchHistory(const SearchHistory& history);

// The history file in the data directory: "SearchHistory.txt".
std::string searchHistoryFilePath(std::string_view dataDirectory);
// The file's history; an empty one for a file that is missing, cannot be read or is larger
// than any formatSearchHistory writes (kBoxes boxes of kEntriesPerBox entries of
// kLongestEntry bytes, each escaped to twice its size: 6.6 MB).
inline constexpr std::size_t kLargestSearchHistoryFile = 8 << 20;
SearchHistory readSearchHistoryFile(const std::string& path);
// Replaces the file in one step (settings/text_file.h), so a failure leaves the old one as
// it was. Returns 0 or the errno.
int writeSearchHistoryFile(const std::string& path, const SearchHistory& history);

}  // namespace netskim
