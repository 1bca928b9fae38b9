#include "tools/demo-sites/site_table.h"

#include <gtest/gtest.h>

#include "tools/demo-sites/tests/demo_corpus_fixture.h"
#include "tools/demo-sites/tests/result_page_reader.h"
#include "tools/demo-sites/web_search_site.h"

namespace netskim::demo {
using namespace netskim::sites;

namespace {

struct RouteCase {
  const char* label;
  std::string_view head;
  std::string_view statusLine;
  std::string_view expectedInResponse;
};

class SiteTableTest : public ::testing::TestWithParam<RouteCase> {
 protected:
  SiteTableTest() {
    sites_.add(kDefaultWebSearchHost, webSearchSite(testing::alphaBetaCorpus()));
    sites_.add("Search.Test", webSearchSite(testing::alphaBetaCorpus()));
  }
  SiteTable sites_;
};

TEST_P(SiteTableTest, RoutesByHost) {
  const std::string response = sites_.respondToHead(GetParam().head);
  EXPECT_TRUE(response.starts_with(GetParam().statusLine)) << response.substr(0, 40);
  EXPECT_NE(response.find(GetParam().expectedInResponse), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SiteTableTest,
    ::testing::Values(
        RouteCase{"proxy_first_page",
                  "GET http://www.google.com/search?num=30&hl=en&filter=0&safe=off&q=beta "
                  "HTTP/1.1\r\nHOST: www.google.com\r\nProxy-Connection: close\r\n"
                  "User-Agent: Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
                  "ACCEPT: */*\r\n\r\n",
                  "HTTP/1.1 200 OK\r\n", "Results <b>1</b> - <b>30</b> of about <b>38</b>."},
        RouteCase{"proxy_page_change",
                  "GET http://www.google.com/search?num=30&hl=en&filter=0&start=30&safe=off&q=beta "
                  "HTTP/1.1\r\nHOST: www.google.com\r\n\r\n",
                  "HTTP/1.1 200 OK\r\n", "Results <b>31</b> - <b>38</b> of about <b>38</b>."},
        RouteCase{"direct_with_host_header",
                  "GET /search?q=alpha HTTP/1.1\r\nHOST: WWW.GOOGLE.COM\r\nConnection: close\r\n\r\n",
                  "HTTP/1.1 200 OK\r\n", " of about <b>75</b>."},
        RouteCase{"second_host_name", "GET http://search.test/search?q=pkg01 HTTP/1.1\r\n\r\n",
                  "HTTP/1.1 200 OK\r\n", " of about <b>1</b>."},
        RouteCase{"front_page", "GET http://www.google.com/ HTTP/1.1\r\n\r\n",
                  "HTTP/1.1 200 OK\r\n", "<form name=gs method=GET action=/search>"},
        RouteCase{"redirect_link",
                  "GET http://www.google.com/url?sa=U&q=http://a.org/x&e=1234 HTTP/1.1\r\n\r\n",
                  "HTTP/1.1 302 Found\r\n", "\r\nLocation: http://a.org/x\r\n"},
        RouteCase{"unknown_path", "GET http://www.google.com/images HTTP/1.1\r\n\r\n",
                  "HTTP/1.1 404 Not Found\r\n", "/images"},
        RouteCase{"unknown_host", "GET http://elsewhere.org/ HTTP/1.1\r\n\r\n",
                  "HTTP/1.1 502 Bad Gateway\r\n", "elsewhere.org"},
        RouteCase{"other_method", "CONNECT www.google.com:443 HTTP/1.1\r\nHost: www.google.com\r\n\r\n",
                  "HTTP/1.1 501 Not Implemented\r\n", "GET"},
        RouteCase{"unreadable", "hello\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n", "Connection: close"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SiteTableHostsTest, ALaterEntryForTheSameHostReplacesTheFirst) {
  SiteTable sites;
  sites.add("a.org", [](const Request&) { return std::string("first"); });
  sites.add("b.org", [](const Request&) { return std::string("b"); });
  sites.add("A.ORG", [](const Request&) { return std::string("second"); });
  EXPECT_EQ(sites.hosts(), (std::vector<std::string>{"a.org", "b.org"}));
  EXPECT_EQ(sites.respond({"GET", "a.org", "/"}), "second");
}

}  // namespace
}  // namespace netskim::demo
