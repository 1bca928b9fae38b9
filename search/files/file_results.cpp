#include "search/files/file_results.h"

#include "search/page_reader.h"

#include <optional>

namespace netskim {
namespace {

constexpr int kMostFilePasses = 21;
constexpr std::string_view kDirectoryMark = "&lt;dir&gt;";

std::string trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The file entry whose "<b> " the scan found at `bold`, and the position just past the "<"
// that ends its name; nothing when one of its later anchors is missing.
struct Cut {
  FileRow row;
  PagePosition next = 0;
};

std::optional<Cut> cutFileEntry(const PageReader& page, PagePosition bold) {
  const PagePosition sizeStart = bold + 3;
  const PagePosition sizeEnd = page.find("<", sizeStart);
  if (sizeEnd == 0) return std::nullopt;
  const PagePosition colon = page.find(":", sizeEnd);
  if (colon == 0) return std::nullopt;
  const PagePosition equals = page.find("=", colon - 10);
  if (equals == 0) return std::nullopt;
  const PagePosition pathStart = equals + 1;
  const PagePosition classAt = page.find("class", pathStart);
  if (classAt == 0) return std::nullopt;
  const PagePosition tagEnd = page.find(">", classAt - 1);
  if (tagEnd == 0) return std::nullopt;
  const PagePosition nameEnd = page.find("<", tagEnd + 1);
  if (nameEnd == 0) return std::nullopt;
  Cut cut;
  cut.row.size = trimBlanks(page.field(sizeStart, sizeEnd));
  cut.row.path = page.field(pathStart, classAt - 1);
  cut.row.name = page.field(tagEnd + 1, nameEnd);
  cut.next = nameEnd + 1;
  return cut;
}

// The directory entry whose mark the scan found at `mark`, and the position of the "</b>"
// that ends its name.
std::optional<Cut> cutDirectoryEntry(const PageReader& page, PagePosition mark) {
  const PagePosition stretchStart = page.find(" ", mark);
  if (stretchStart == 0) return std::nullopt;
  const PagePosition bold = page.find("<b>", stretchStart);
  if (bold == 0) return std::nullopt;
  const std::size_t lastLink = page.field(stretchStart, bold).rfind("<a");
  if (lastLink == std::string_view::npos) return std::nullopt;
  const PagePosition link = stretchStart + static_cast<PagePosition>(lastLink);
  const PagePosition query = page.find("q=", link, bold);
  if (query == 0) return std::nullopt;
  const PagePosition pathStart = query + 2;
  const PagePosition classAt = page.find("class", pathStart, bold);
  if (classAt == 0) return std::nullopt;
  const PagePosition nameStart = bold + 3;
  const PagePosition nameEnd = page.find("</b>", nameStart);
  if (nameEnd == 0) return std::nullopt;
  Cut cut;
  cut.row.name = page.field(nameStart, nameEnd);
  cut.row.path = page.field(pathStart, classAt - 1);
  cut.row.size = kDirectorySize;
  cut.next = nameEnd;
  return cut;
}

void addFiles(const PageReader& page, std::vector<FileRow>& rows) {
  PagePosition cursor = page.find("/form");
  for (int pass = 0; pass < kMostFilePasses; ++pass) {
    const PagePosition bold = page.find("<b> ", cursor + 1);
    if (bold == 0) return;
    std::optional<Cut> cut = cutFileEntry(page, bold);
    if (!cut) return;
    rows.push_back(std::move(cut->row));
    cursor = cut->next;
  }
}

void addDirectories(const PageReader& page, std::vector<FileRow>& rows) {
  const std::size_t passes = kFileRowsPerPage - rows.size();
  PagePosition cursor = 0;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const PagePosition mark = page.find(kDirectoryMark, cursor + 1);
    if (mark == 0) return;
    std::optional<Cut> cut = cutDirectoryEntry(page, mark);
    if (!cut) return;
    rows.push_back(std::move(cut->row));
    cursor = cut->next;
  }
}

}  // namespace

FileResults parseFileResults(std::string_view pageText) {
  FileResults results;
  if (pageText.empty()) return results;
  results.changed = true;
  if (pageText.find("not found") != std::string_view::npos) {
    results.nothingFound = true;
    return results;
  }
  const PageReader page(pageText);
  addFiles(page, results.rows);
  if (results.rows.size() < kFileRowsPerPage) addDirectories(page, results.rows);
  return results;
}

}  // namespace netskim
