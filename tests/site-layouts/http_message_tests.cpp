#include "site-layouts/http_message.h"

#include <gtest/gtest.h>

#include <utility>

namespace netskim::sites {

// Found by the test macros through the type's own namespace.
void PrintTo(const Request& request, std::ostream* out) {
  *out << request.method << " " << request.host << " " << request.target;
}

void PrintTo(const RequestHead& head, std::ostream* out) {
  *out << "[" << head.method << "] [" << head.target << "] [" << head.version << "]";
  for (const std::string_view line : head.headerLines) *out << " [" << line << "]";
  *out << (head.complete ? " complete" : " cut");
}

namespace {

// The reader under both the demo sites' requests and the gateway's relayed ones.
TEST(ReadRequestHeadTest, CutsLinesAndTheRequestLine) {
  const std::pair<std::string_view, std::optional<RequestHead>> cases[] = {
      {"GET http://a.org/x HTTP/1.1\r\nHost: a.org\r\nX-A:  1 \n\n",
       RequestHead{"GET", "http://a.org/x", "HTTP/1.1", {"Host: a.org", "X-A:  1 "}, true}},
      // What follows the empty line is not the head's.
      {"GET / HTTP/1.1\r\n\r\nHost: a\r\n", RequestHead{"GET", "/", "HTTP/1.1", {}, true}},
      // An empty line still waiting for its line feed does not end the head.
      {"GET / HTTP/1.1\r\nHost: a\r\n\r",
       RequestHead{"GET", "/", "HTTP/1.1", {"Host: a"}, false}},
      {"GET / HTTP/1.1\r\nHost: a", RequestHead{"GET", "/", "HTTP/1.1", {"Host: a"}, false}},
      {" a.org:443 \r\n\r\n", RequestHead{"", "a.org:443", "", {}, true}},
      {"GET /\r\n\r\n", std::nullopt},
      {"GET  / HTTP/1.1\r\n\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [head, expected] : cases) {
    SCOPED_TRACE(head);
    EXPECT_EQ(readRequestHead(head), expected);
  }
}

struct HeadLengthCase {
  std::string_view received;
  std::optional<std::size_t> expected;
};

class RequestHeadLengthTest : public ::testing::TestWithParam<HeadLengthCase> {};

TEST_P(RequestHeadLengthTest, EndsAtTheFirstEmptyLine) {
  EXPECT_EQ(requestHeadLength(GetParam().received), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, RequestHeadLengthTest,
    ::testing::Values(HeadLengthCase{"GET / HTTP/1.1\r\nHOST: a\r\n\r\n", 27},
                      HeadLengthCase{"GET / HTTP/1.1\r\nHOST: a\r\n\r\nrest\r\n\r\n", 27},
                      HeadLengthCase{"GET / HTTP/1.1\nHOST: a\n\n", 24},
                      HeadLengthCase{"GET / HTTP/1.1\r\nHOST: a\r\n", std::nullopt},
                      HeadLengthCase{"GET / HTTP/1.1\r\nHOST: a\r\n\r", std::nullopt},
                      HeadLengthCase{"\r\n", std::nullopt}, HeadLengthCase{"", std::nullopt}));

struct ParseCase {
  const char* label;
  std::string_view head;
  std::optional<Request> expected;
};

class ParseRequestHeadTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseRequestHeadTest, ReadsMethodHostAndTarget) {
  EXPECT_EQ(parseRequestHead(GetParam().head), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, ParseRequestHeadTest,
    ::testing::Values(
        ParseCase{"proxy_form",
                  "GET http://www.google.com/search?num=30&q=debian+tools HTTP/1.1\r\n"
                  "HOST: www.google.com\r\nProxy-Connection: close\r\nACCEPT: */*\r\n\r\n",
                  Request{"GET", "www.google.com", "/search?num=30&q=debian+tools"}},
        ParseCase{"proxy_form_host_wins_over_header",
                  "GET http://WWW.Example.ORG:8080/a HTTP/1.1\r\nHOST: other.org\r\n\r\n",
                  Request{"GET", "www.example.org", "/a"}},
        ParseCase{"proxy_form_without_path", "GET http://a.org?q=1 HTTP/1.0\r\n\r\n",
                  Request{"GET", "a.org", "/?q=1"}},
        ParseCase{"origin_form_with_host_header",
                  "GET /search?q=x HTTP/1.1\nUser-Agent: y\nhost:  Www.Google.Com:80 \n\n",
                  Request{"GET", "www.google.com", "/search?q=x"}},
        ParseCase{"origin_form_without_host", "GET /search?q=x HTTP/1.1\r\n\r\n", std::nullopt},
        ParseCase{"no_version", "GET /search?q=x\r\nHost: a\r\n\r\n", std::nullopt},
        ParseCase{"blank_in_target", "GET /a b HTTP/1.1\r\nHost: a\r\n\r\n", std::nullopt},
        ParseCase{"other_method_kept", "POST http://a.org/ HTTP/1.1\r\n\r\n",
                  Request{"POST", "a.org", "/"}},
        ParseCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

// The program cuts the header block at the first CR LF CR LF and reads until the close.
TEST(HttpResponseTest, CarriesTheBodyWholeAfterTheHeaders) {
  const std::string body = "<html>\r\n\r\nsecond part</html>";
  const std::string response = httpResponse(body);
  ASSERT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n"));
  const std::size_t cut = response.find("\r\n\r\n");
  const std::string_view headers(response.data(), cut);
  EXPECT_NE(headers.find("\r\nConnection: close"), std::string_view::npos);
  EXPECT_NE(headers.find("\r\nContent-Length: " + std::to_string(body.size())),
            std::string_view::npos);
  EXPECT_EQ(response.substr(cut + 4), body);
}

TEST(HttpResponseTest, ErrorAndRedirectResponsesNameTheirStatus) {
  EXPECT_TRUE(httpErrorResponse(404, "Not Found", "<x>").starts_with("HTTP/1.1 404 Not Found\r\n"));
  EXPECT_EQ(httpErrorResponse(404, "Not Found", "<x>").find("<x>"), std::string::npos);
  const std::string redirect = httpRedirectResponse("http://a.org/\r\nX-Injected: 1");
  EXPECT_TRUE(redirect.starts_with("HTTP/1.1 302 Found\r\n"));
  EXPECT_NE(redirect.find("\r\nLocation: http://a.org/X-Injected: 1\r\n"), std::string::npos);
}

TEST(HttpResponseTest, DownloadNamesItsFileInOneHeaderLine) {
  const std::string response = httpDownloadResponse("text\n", "g++ \"x\"\\\r\nX-Injected: 1.txt");
  EXPECT_TRUE(response.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_NE(response.find(
                "\r\nContent-Disposition: attachment; filename=\"g++ xX-Injected: 1.txt\"\r\n"),
            std::string::npos);
  EXPECT_NE(response.find("\r\nContent-Type: text/plain"), std::string::npos);
  EXPECT_TRUE(response.ends_with("\r\n\r\ntext\n"));
}

}  // namespace
}  // namespace netskim::sites
