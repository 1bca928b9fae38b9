#include "tools/demo-sites/file_results_page.h"

#include "tools/demo-sites/query_text.h"

namespace netskim::demo {
namespace {

// No "<b> " before the end of the form: the program looks for the first file size from there.
std::string pageTop(std::string_view title) {
  return "<html><head><title>" + std::string(title) +
         "</title></head><body>\n<form action=" + std::string(kFileSearchPath) +
         " method=get><input type=hidden name=t value=f><input name=q size=30> "
         "<input type=submit value=Search></form>\n";
}

constexpr std::string_view kResultsTitle = "FTP search results";
constexpr std::string_view kPageEnd = "</body></html>\n";
constexpr std::string_view kTableStart = "<table border=0 cellpadding=2>\n";
constexpr std::string_view kTableEnd = "</table>\n";

std::string fileRow(const FtpFile& file) {
  return "<tr><td align=right><b>   " + std::to_string(file.size) +
         " </b></td><td><a href=" + file.path + " class=file>" + file.name +
         "</a></td></tr>\n";
}

// Exactly one blank after "&lt;dir&gt;", none before the name: the program cuts at both.
std::string directoryRow(const FtpDirectory& directory) {
  return "<tr><td>&lt;dir&gt; <a href=" + std::string(kFileSearchPath) + "?t=d&q=" +
         directory.path + " class=dir>open</a></td><td><b>" + directory.name +
         "</b></td></tr>\n";
}

std::string notFoundPage(std::string_view sentence) {
  return pageTop(kResultsTitle) + "<p>" + std::string(sentence) + "</p>\n" +
         std::string(kPageEnd);
}

// Entries `first` (from 1) on of `found`, or the page that says `sentence` when there are none.
std::string pageOf(const FtpListing& found, std::size_t first, std::string_view sentence) {
  if (found.size() == 0) return notFoundPage(sentence);
  FileResultsView view;
  view.entries = entriesFrom(found, first - 1, kFileEntriesPerPage);
  view.firstNumber = first;
  view.total = found.size();
  return renderFileResultsPage(view);
}

}  // namespace

std::string renderFileResultsPage(const FileResultsView& view) {
  if (view.entries.size() == 0) {
    return notFoundPage("No more entries: entry " + std::to_string(view.firstNumber) +
                        " was not found.");
  }
  const std::size_t last = view.firstNumber + view.entries.size() - 1;
  std::string page = pageTop(kResultsTitle) + "<p>Entries " + std::to_string(view.firstNumber) +
                     "-" + std::to_string(last) + " of " + std::to_string(view.total) + "</p>\n";
  page += kTableStart;
  for (const FtpFile& file : view.entries.files) page += fileRow(file);
  page += kTableEnd;
  page += kTableStart;
  for (const FtpDirectory& directory : view.entries.directories) page += directoryRow(directory);
  page += kTableEnd;
  page += kPageEnd;
  return page;
}

std::string fileResultsPage(const FtpListing& listing, std::string_view q, std::size_t first) {
  return pageOf(entriesNamed(listing, queryWords(q)), first,
                "Sorry, that name was not found on any FTP server we know.");
}

std::string directoryPage(const FtpListing& listing, std::string_view path, std::size_t first) {
  return pageOf(directoryContents(listing, path), first,
                "Sorry, that directory was not found on any FTP server we know.");
}

std::string fileSearchFrontPage() {
  return pageTop("FTP search") +
         "<p>Files and directories on a few FTP servers, found by name, 20 to a page.</p>\n" +
         std::string(kPageEnd);
}

}  // namespace netskim::demo
