// The file search's results parser on a 1 MiB page: 12 files over the first half and 8
// directories over the second, padded with listing markup, so that the file scan, the
// directory scan and the "not found" check each read nearly all of it. Against the faster of
// two plain counts of the file anchor "<b> " in the same bytes, a std::string_view::find loop
// and a memmem loop (see baselines.h). The ratio is printed at the end.
#include "search/files/file_results.h"

#include "baselines.h"
#include "page_filler.h"
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kPageSize = 1 << 20;
constexpr int kFiles = 12;
constexpr int kDirectories = 8;
constexpr std::string_view kAnchor = "<b> ";

// Markup between two entries: full of "<", "&", "b" and "n" (the first characters of the
// anchors) without being one.
std::string filler(size_t size) {
  const std::string piece =
      "<tr><td bgcolor=#eeeeee><font size=-1><a href=/cgi-bin/s?t=s&amp;n=2>next server</a>"
      " &nbsp; <i>ftp</i> <b>mirrors</b> nearby</font></td></tr>\n";
  return netskim::bench::repeatedToSize(piece, size);
}

std::string fileRow(int i) {
  const std::string n = std::to_string(i);
  return "<tr><td align=right><b>   " + n + "4096 </b></td><td><a href=ftp://ftp.mirror.example"
         "/pub/tools/tool" + n + ".tar.gz class=file>tool" + n + ".tar.gz</a></td></tr>\n";
}

std::string directoryRow(int i) {
  const std::string n = std::to_string(i);
  return "<tr><td>&lt;dir&gt; <a href=/cgi-bin/s?t=d&q=ftp://ftp.mirror.example/pub/dir" + n +
         "/ class=dir>open</a></td><td><b>dir" + n + "</b></td></tr>\n";
}

const std::string& resultPage() {
  static const std::string page = [] {
    std::vector<std::string> rows;
    for (int i = 1; i <= kFiles; ++i) rows.push_back(fileRow(i));
    for (int i = 1; i <= kDirectories; ++i) rows.push_back(directoryRow(i));
    return netskim::bench::spreadOverPage(
        "<html><head><title>FTP search results</title></head><body>\n<form action=/cgi-bin/s>"
        "<input name=q></form>\n<table>\n",
        rows, "</table></body></html>\n", kPageSize, [](int, size_t size) { return filler(size); });
  }();
  return page;
}

void BM_ParseFiles(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(netskim::parseFileResults(resultPage()));
  const netskim::FileResults results = netskim::parseFileResults(resultPage());
  // A layout that the parser misreads would measure something else.
  if (results.rows.size() != kFiles + kDirectories || results.rows.back().name != "dir8")
    state.SkipWithError("the page was not read as written");
  state.counters["rows"] = static_cast<double>(results.rows.size());
}
BENCHMARK(BM_ParseFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  netskim::bench::registerAnchorCounts(resultPage, kAnchor);
  return netskim::bench::runAgainstAnchorCounts(argc, argv, "BM_ParseFiles",
                                                "File results parser / plain anchor count", 2);
}
