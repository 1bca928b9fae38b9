// The catalogue's results parser on a 25-program page padded to 1 MiB with table markup (the
// programs spread over it, so that the parser reads nearly all of it), against the faster of
// two plain counts of the redirect anchor "/redir?" in the same bytes, a
// std::string_view::find loop and a memmem loop (see baselines.h). The ratio is printed at the
// end.
#include "search/downloads/download_results.h"

#include "baselines.h"
#include "page_filler.h"
#include "ratio_main.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr size_t kPageSize = 1 << 20;
constexpr int kPrograms = 25;
constexpr std::string_view kAnchor = "/redir?";

// The markup between two programs: spacer rows and category links, full of "<" and "/" (the
// first characters of the anchors) and of tags that are not a program's name.
std::string filler(size_t size) {
  const std::string piece =
      "<tr><td bgcolor=#eeeeee><font size=-1>More in <a href=/3120-20-0-1-5.html>Utilities"
      "</a> - <i>new</i> this week</font></td></tr>\n";
  return netskim::bench::repeatedToSize(piece, size);
}

std::string programRow(int i) {
  const std::string n = std::to_string(i);
  return "<tr><td><b>program" + n + "</b>" +
         (i % 4 == 0 ? " <span class=\"pick\">Editors' pick</span>" : "") +
         "<br><span class=\"desc\">Program number " + n +
         " does a useful thing</span><br><font size=-1><b>OS:</b>Linux <b>File size:</b>" + n +
         "20 KB<br><b>License:</b>Free<br><a href=\"/redir?pid=" + n +
         "&destUrl=http%3A%2F%2Fwww.cat.example%2Fprogram%2F" + n +
         ".html\">Download Now</a></font></td></tr>\n";
}

const std::string& resultPage() {
  static const std::string page = [] {
    std::vector<std::string> rows;
    for (int i = 26; i < 26 + kPrograms; ++i) rows.push_back(programRow(i));
    return netskim::bench::spreadOverPage(
        "<html><head><title>Catalogue</title></head><body>\n"
        "<p>Found: <b>1,234</b> programs <b>26 - 50</b></p>\n<table>\n<!-- main loop -->\n",
        rows, "</table></body></html>\n", kPageSize, [](int, size_t size) { return filler(size); });
  }();
  return page;
}

void BM_ParseDownloads(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(netskim::parseDownloadResults(resultPage()));
  const netskim::DownloadResults results = netskim::parseDownloadResults(resultPage());
  // A layout that the parser misreads would measure something else.
  if (results.rows.size() != kPrograms || results.rows.back().name != "program50")
    state.SkipWithError("the page was not read as written");
  state.counters["rows"] = static_cast<double>(results.rows.size());
}
BENCHMARK(BM_ParseDownloads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  netskim::bench::registerAnchorCounts(resultPage, kAnchor);
  return netskim::bench::runAgainstAnchorCounts(argc, argv, "BM_ParseDownloads",
                                                "Download results parser / plain anchor count", 3);
}
