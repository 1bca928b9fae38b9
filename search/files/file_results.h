#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netskim {

inline constexpr std::string_view kNoFileSiteFoundMessage = "No site found";
inline constexpr std::string_view kNoMoreFileSiteFoundMessage = "No more site found";
// The size column of a directory row.
inline constexpr std::string_view kDirectorySize = "<Dir>";
// A page of this many rows or more may have another one after it.
inline constexpr std::size_t kFileRowsPerPage = 20;

// One row of the result list: a file or a directory on an FTP server.
struct FileRow {
  std::string name;  // "FileName"
  std::string path;  // "FilePath": the address the row opens
  std::string size;  // "FileSize", kDirectorySize for a directory

  friend bool operator==(const FileRow&, const FileRow&) = default;
};

// What one result page of the file search changes on the tab.
struct FileResults {
  // False only for the empty page text, which changes nothing at all.
  bool changed = false;
  // "not found" stands somewhere in the page: no rows, and the tab says there are none (more).
  bool nothingFound = false;
  std::vector<FileRow> rows;  // files first, then directories, each in page order

  // A full page: the tab may ask for the next one.
  bool fillsPage() const { return rows.size() >= kFileRowsPerPage; }
};

// Cuts the files and directories out of a result page, walking forward from one anchor to the
// next.
//
// Files, at most 21 from "/form" on: the size follows "<b> " up to "<" (blanks trimmed), the
// path starts after the "=" found from 10 characters before the next ":" and ends two
// characters before the next "class", the name lies between the ">" found from there and the
// next "<". Then, while fewer than 20 rows stand, directories from the start of the page: each
// "&lt;dir&gt;" opens a stretch from its next blank up to the next "<b>", in which the path
// runs from the "q=" after the last "<a" to two characters before "class"; the name is the
// bold text after that "<b>".
//
// An entry whose later anchors are missing ends its scan; the rows found so far stay.
FileResults parseFileResults(std::string_view pageText);

}  // namespace netskim
