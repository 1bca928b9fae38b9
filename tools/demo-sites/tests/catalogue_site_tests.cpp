#include "tools/demo-sites/catalogue_site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "search/downloads/download_link.h"
#include "search/downloads/download_results.h"
#include "tools/demo-sites/catalogue_results_page.h"
#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/downloads_site.h"
#include "tools/demo-sites/tests/demo_corpus_fixture.h"

namespace netskim {

// Found by the test macros through the type's own namespace.
void PrintTo(const DownloadRow& row, std::ostream* out) {
  *out << "{" << row.name << " | " << row.description << " | " << row.os << " | " << row.size
       << " | " << row.licence << "}";
}

}  // namespace netskim

namespace netskim::demo {
using namespace netskim::sites;

namespace {

using testing::alphaBetaCorpus;

constexpr std::string_view kHost = "catalogue.demo.test";
constexpr std::string_view kAuthority = "127.0.0.1:27458";

std::string body(const std::string& response) {
  return response.substr(response.find("\r\n\r\n") + 4);
}

// The row the program should show for an entry.
DownloadRow rowOf(const Entry& entry) {
  const ProgramFacts facts = programFacts(entry.name);
  return {entry.name, entry.description, facts.os, facts.size, facts.licence};
}

std::string expectedAddress(std::string_view fileName) {
  return "http://" + std::string(kAuthority) + "/files/" + std::string(fileName) + ".txt";
}

// The program page a row's link leads to, asked for as the program asks for it.
std::string programPageOf(const Corpus& corpus, const std::string& link) {
  return catalogueResponse(corpus, kHost, kAuthority,
                           Request{"GET", std::string(kHost), linkRequestPath(link)});
}

struct PagingCase {
  std::string_view qt;
  int page;
  int firstMatch;
  int shown;
  std::string countText;
};

class CataloguePagingTest : public ::testing::TestWithParam<PagingCase> {};

// The program's own parser reads what the site writes, and every row's link leads to the
// program page of that row.
TEST_P(CataloguePagingTest, ListsTheMatchesOfThePageAsTheProgramReadsThem) {
  const PagingCase& c = GetParam();
  const Corpus corpus = alphaBetaCorpus();
  const std::vector<Entry> found = searchCorpus(corpus, c.qt);
  const DownloadResults read =
      parseDownloadResults(catalogueResultsPage(corpus, c.qt, c.page, kHost));
  EXPECT_FALSE(read.showNoSoftwareFound);
  EXPECT_EQ(read.foundCount, c.countText);
  ASSERT_EQ(read.rows.size(), static_cast<std::size_t>(c.shown));
  ASSERT_EQ(read.links.size(), read.rows.size());
  for (int i = 0; i < c.shown; ++i) {
    const Entry& entry = found[static_cast<std::size_t>(c.firstMatch + i)];
    EXPECT_EQ(read.rows[i], rowOf(entry));
    EXPECT_EQ(downloadAddress(body(programPageOf(corpus, read.links[i]))),
              expectedAddress(entry.name));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CataloguePagingTest,
    ::testing::Values(PagingCase{"alpha", 1, 0, 25, "75"}, PagingCase{"alpha", 3, 50, 25, "75"},
                      PagingCase{"ALPHA+beta", 2, 25, 13, "38"},
                      PagingCase{"pkg07", 1, 0, 1, "1"}));

// Whatever the bundled descriptions say, every program of the corpus reads back exactly.
TEST(CatalogueResultsPage, ReadsEveryBundledProgramExactly) {
  const std::vector<Entry>& entries = bundledCorpus().entries;
  ASSERT_FALSE(entries.empty());
  for (std::size_t first = 0; first < entries.size(); first += kProgramsPerPage) {
    CatalogueResultsView view;
    view.rows.assign(entries.begin() + static_cast<std::ptrdiff_t>(first),
                     entries.begin() + static_cast<std::ptrdiff_t>(
                                           std::min(entries.size(), first + kProgramsPerPage)));
    view.firstNumber = static_cast<int>(first) + 1;
    view.countText = std::to_string(entries.size());
    view.catalogueHost = kHost;
    const DownloadResults read = parseDownloadResults(renderCatalogueResultsPage(view));
    std::vector<DownloadRow> expected;
    for (const Entry& entry : view.rows) expected.push_back(rowOf(entry));
    EXPECT_EQ(read.rows, expected) << "page from " << first;
  }
}

TEST(CatalogueResultsPage, ReadsCountsWithThousandsSeparators) {
  const Corpus corpus = alphaBetaCorpus();
  CatalogueResultsView view;
  view.rows.assign(corpus.entries.begin(), corpus.entries.begin() + kProgramsPerPage);
  view.firstNumber = 1201;
  view.countText = "1,230";
  view.catalogueHost = kHost;
  const DownloadResults read = parseDownloadResults(renderCatalogueResultsPage(view));
  EXPECT_EQ(read.foundCount, "1,230");
  EXPECT_EQ(read.rows.size(), static_cast<std::size_t>(kProgramsPerPage));
  // Read as a number: far more than the first window of pages.
  ASSERT_TRUE(read.pageLimit.has_value());
  EXPECT_EQ(read.pageLimit->pages, 13);
}

// The facts vary from program to program, picks included, and the picks do not upset the
// reading of the rows (the paging cases above read every row exactly).
TEST(CatalogueResultsPage, MarksSomeProgramsAsPicks) {
  const Corpus corpus = alphaBetaCorpus();
  std::size_t picks = 0;
  std::set<std::string> systems, sizes, licences;
  for (const Entry& entry : corpus.entries) {
    const ProgramFacts facts = programFacts(entry.name);
    picks += facts.pick ? 1 : 0;
    systems.insert(facts.os);
    sizes.insert(facts.size);
    licences.insert(facts.licence);
  }
  EXPECT_GT(picks, 0u);
  EXPECT_LT(picks, corpus.entries.size());
  EXPECT_GT(systems.size(), 1u);
  EXPECT_GT(sizes.size(), 1u);
  EXPECT_GT(licences.size(), 1u);

  std::size_t marked = 0;
  for (int page = 1; page <= 3; ++page) {
    const std::string text = catalogueResultsPage(corpus, "alpha", page, kHost);
    for (std::size_t at = text.find("Editors' pick"); at != std::string::npos;
         at = text.find("Editors' pick", at + 1)) {
      ++marked;
    }
  }
  EXPECT_EQ(marked, picks);
}

TEST(CatalogueResultsPage, WithoutMatchHoldsNoMainLoop) {
  const Corpus corpus = alphaBetaCorpus();
  // "main loop" and "Found:" searched for must not be mistaken for the page's own anchors.
  for (const std::string& page :
       {catalogueResultsPage(corpus, "nothing", 1, kHost),
        catalogueResultsPage(corpus, "alpha", 4, kHost),
        catalogueResultsPage(corpus, "alpha", 1'000'000'000, kHost),
        catalogueResultsPage(corpus, "", 1, kHost),
        catalogueResultsPage(corpus, "main+loop+Found:", 1, kHost), catalogueFrontPage()}) {
    EXPECT_EQ(page.find("main loop"), std::string::npos);
    EXPECT_TRUE(parseDownloadResults(page).showNoSoftwareFound);
  }
}

// Names that need encoding, and descriptions that hold the parser's anchors, go all the way:
// through the list, the link, the program page and the downloaded file. The server's port is
// known only after the site is made.
TEST(CatalogueSite, LeadsFromTheListToTheDownloadedFile) {
  Corpus corpus;
  corpus.entries = {
      {"g++", "http://gcc.example.org/", "The demo C++ compiler"},
      {"redir", "http://redir.example.org/", "pick a demo - class OS: Found: the main loop"},
      {"plain", "http://plain.example.org/", "A demo program"},
  };
  auto port = std::make_shared<std::string>();
  SiteTable sites;
  sites.add(kHost, catalogueSite(corpus, std::string(kHost), [port] {
              return "127.0.0.1:" + *port;
            }));
  for (const std::string_view host : kDownloadsHosts) sites.add(host, downloadsSite(corpus));
  *port = "27458";

  const std::string list = sites.respondToHead(
      "GET http://" + std::string(kHost) +
      "/3120-20-0-1-5.html?qt=demo&ca=20 HTTP/1.1\r\nHOST: " + std::string(kHost) +
      "\r\nProxy-Connection: close\r\n\r\n");
  const DownloadResults read = parseDownloadResults(body(list));
  ASSERT_EQ(read.rows.size(), corpus.entries.size());
  ASSERT_EQ(read.links.size(), corpus.entries.size());
  const std::string_view fileNames[] = {"g%2B%2B", "redir", "plain"};
  for (std::size_t i = 0; i < corpus.entries.size(); ++i) {
    const Entry& entry = corpus.entries[i];
    EXPECT_EQ(read.rows[i], rowOf(entry));

    const std::string programPage = sites.respondToHead(
        "GET http://" + std::string(kHost) + linkRequestPath(read.links[i]) +
        " HTTP/1.1\r\nHOST: " + std::string(kHost) + "\r\n\r\n");
    const std::optional<std::string> address = downloadAddress(body(programPage));
    ASSERT_EQ(address, expectedAddress(fileNames[i]));

    // The browser asks the server itself.
    const std::string path = address->substr(("http://" + std::string(kAuthority)).size());
    const std::string file = sites.respondToHead("GET " + path +
                                                 " HTTP/1.1\r\nHost: 127.0.0.1:27458\r\n\r\n");
    EXPECT_TRUE(file.starts_with("HTTP/1.1 200 OK\r\n")) << file.substr(0, 40);
    EXPECT_NE(file.find("\r\nContent-Disposition: attachment; filename=\"" + entry.name +
                        ".txt\"\r\n"),
              std::string::npos);
    for (const std::string& said : {entry.name + "\n", entry.description, entry.address}) {
      EXPECT_NE(body(file).find(said), std::string::npos) << said;
    }
  }
}

struct RouteCase {
  const char* label;
  std::string_view host;
  std::string target;
  std::string_view statusLine;
  std::string_view inResponse;
};

class CatalogueRoutes : public ::testing::TestWithParam<RouteCase> {
 protected:
  CatalogueRoutes() {
    sites_.add(kHost, catalogueSite(alphaBetaCorpus(), std::string(kHost),
                                    [] { return std::string(kAuthority); }));
    for (const std::string_view host : kDownloadsHosts) {
      sites_.add(host, downloadsSite(alphaBetaCorpus()));
    }
  }
  SiteTable sites_;
};

TEST_P(CatalogueRoutes, AnswersEachPath) {
  const RouteCase& c = GetParam();
  const std::string response = sites_.respond({"GET", std::string(c.host), c.target});
  EXPECT_TRUE(response.starts_with(c.statusLine)) << response.substr(0, 40);
  EXPECT_NE(response.find(c.inResponse), std::string::npos) << response.substr(0, 300);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CatalogueRoutes,
    ::testing::Values(
        RouteCase{"results", kHost, "/3120-20-0-2-5.html?qt=beta&ca=20", "HTTP/1.1 200",
                  "Found: <b>38</b> programs <b>26 - 38</b>"},
        RouteCase{"front_page", kHost, "/", "HTTP/1.1 200", "action=/3120-20-0-1-5.html"},
        RouteCase{"index_page", kHost, "/index.html", "HTTP/1.1 200", "name=qt"},
        RouteCase{"program_page_by_its_address", kHost, "/program/pkg03.html", "HTTP/1.1 200",
                  "var newlocation = 'http%3A%2F%2F127.0.0.1%3A27458%2Ffiles%2Fpkg03.txt' ;"},
        RouteCase{"redirect", kHost,
                  "/redir?pid=1&destUrl=http%3A%2F%2Fcatalogue.demo.test%2Fprogram%2Fpkg03.html",
                  "HTTP/1.1 302",
                  "\r\nLocation: http://catalogue.demo.test/program/pkg03.html\r\n"},
        RouteCase{"unknown_program", kHost,
                  "/%2Fcatalogue.demo.test%2Fprogram%2Fnosuch.html?pid=1&destUrl=x",
                  "HTTP/1.1 404", "nosuch"},
        // Pages are counted from 1: these are no results pages but unknown ones.
        RouteCase{"page_zero", kHost, "/3120-20-0-0-5.html?qt=alpha&ca=20", "HTTP/1.1 404",
                  "has no page /3120-20-0-0-5.html."},
        RouteCase{"page_not_a_number", kHost, "/3120-20-0-x-5.html?qt=alpha&ca=20",
                  "HTTP/1.1 404", "has no page /3120-20-0-x-5.html."},
        RouteCase{"catalogue_elsewhere", kHost, "/elsewhere", "HTTP/1.1 404", "/elsewhere"},
        RouteCase{"file", "127.0.0.1", "/files/pkg03.txt", "HTTP/1.1 200",
                  "\r\nContent-Disposition: attachment; filename=\"pkg03.txt\"\r\n"},
        RouteCase{"file_by_name", "localhost", "/files/pkg03.txt", "HTTP/1.1 200",
                  "Alpha tool number 3"},
        RouteCase{"downloads_front_page", "127.0.0.1", "/", "HTTP/1.1 200",
                  "href=\"/files/pkg00.txt\""},
        RouteCase{"unknown_file", "127.0.0.1", "/files/nosuch.txt", "HTTP/1.1 404", "nosuch"},
        RouteCase{"downloads_elsewhere", "127.0.0.1", "/elsewhere", "HTTP/1.1 404",
                  "/elsewhere"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace netskim::demo
