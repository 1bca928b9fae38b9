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

// The file entry whose "<b> " the scan found at `bold`, and where the next search starts:
// two characters past the "<" that ends its name; nothing when one of its later anchors is
// missing.
struct Cut {
  FileRow row;
  PagePosition next = 0;
};

std::optional<Cut> cutFileEntry(const PageReader& page, PagePosition bold) {
  const PagePosition sizeStart = bold + 3;
  const std::optional<PagePosition> sizeEnd = page.find("<", sizeStart);
  if (!sizeEnd) return std::nullopt;
  const std::optional<PagePosition> colon = page.find(":", *sizeEnd);
  if (!colon) return std::nullopt;
  const std::optional<PagePosition> equals = page.find("=", backFrom(*colon, 10));
  if (!equals) return std::nullopt;
  const PagePosition pathStart = *equals + 1;
  const std::optional<PagePosition> classAt = page.find("class", pathStart);
  if (!classAt) return std::nullopt;
  const std::optional<PagePosition> tagEnd = page.find(">", *classAt - 1);
  if (!tagEnd) return std::nullopt;
  const std::optional<PagePosition> nameEnd = page.find("<", *tagEnd + 1);
  if (!nameEnd) return std::nullopt;
  Cut cut;
  cut.row.size = trimBlanks(page.field(sizeStart, *sizeEnd));
  cut.row.path = page.field(pathStart, *classAt - 1);
  cut.row.name = page.field(*tagEnd + 1, *nameEnd);
  cut.next = *nameEnd + 2;
  return cut;
}

// The directory entry whose mark the scan found at `mark`, and where the next search starts:
// one character into the "</b>" that ends its name.
std::optional<Cut> cutDirectoryEntry(const PageReader& page, PagePosition mark) {
  const std::optional<PagePosition> stretchStart = page.find(" ", mark);
  if (!stretchStart) return std::nullopt;
  const std::optional<PagePosition> bold = page.find("<b>", *stretchStart);
  if (!bold) return std::nullopt;
  const std::size_t lastLink = page.field(*stretchStart, *bold).rfind("<a");
  if (lastLink == std::string_view::npos) return std::nullopt;
  const PagePosition link = *stretchStart + lastLink;
  const std::optional<PagePosition> query = page.find("q=", link, *bold);
  if (!query) return std::nullopt;
  const PagePosition pathStart = *query + 2;
  const std::optional<PagePosition> classAt = page.find("class", pathStart, *bold);
  if (!classAt) return std::nullopt;
  const PagePosition nameStart = *bold + 3;
  const std::optional<PagePosition> nameEnd = page.find("</b>", nameStart);
  if (!nameEnd) return std::nullopt;
  Cut cut;
  cut.row.name = page.field(nameStart, *nameEnd);
  cut.row.path = page.field(pathStart, *classAt - 1);
  cut.row.size = kDirectorySize;
  cut.next = *nameEnd + 1;
  return cut;
}

void addFiles(const PageReader& page, std::vector<FileRow>& rows) {
  // Just past the start of "/form", or the page's start without one.
  const std::optional<PagePosition> form = page.find("/form");
  PagePosition from = form ? *form + 1 : 0;
  for (int pass = 0; pass < kMostFilePasses; ++pass) {
    const std::optional<PagePosition> bold = page.find("<b> ", from);
    if (!bold) return;
    std::optional<Cut> cut = cutFileEntry(page, *bold);
    if (!cut) return;
    rows.push_back(std::move(cut->row));
    from = cut->next;
  }
}

void addDirectories(const PageReader& page, std::vector<FileRow>& rows) {
  const std::size_t passes = kFileRowsPerPage - rows.size();
  PagePosition from = 0;
  for (std::size_t pass = 0; pass < passes; ++pass) {
    const std::optional<PagePosition> mark = page.find(kDirectoryMark, from);
    if (!mark) return;
    std::optional<Cut> cut = cutDirectoryEntry(page, *mark);
    if (!cut) return;
    rows.push_back(std::move(cut->row));
    from = cut->next;
  }
}

}  // namespace

FileResults parseFileResults(std::string_view pageText) {
  FileResults results;
  if (pageText.empty()) return results;
  results.changed = true;
  const PageReader page(pageText);
  // Read with the page's own search: a find would stop at every "n" of the page.
  if (page.find("not found")) {
    results.nothingFound = true;
    return results;
  }
  addFiles(page, results.rows);
  if (results.rows.size() < kFileRowsPerPage) addDirectories(page, results.rows);
  return results;
}

}  // namespace netskim
