#include "net/http_request.h"
#include "net/socket_state.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

TEST(ResponseBody, CutsAtTheFirstEmptyLine) {
  const struct {
    std::string_view response;
    std::string_view body;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nA: b\r\n\r\n<p>x</p>", "<p>x</p>"},
      {"HTTP/1.1 200 OK\r\n\r\n", ""},
      {"HTTP/1.1 200 OK\r\n\r\none\r\n\r\ntwo", "one\r\n\r\ntwo"},
      {"no header block at all", "no header block at all"},
      {"HTTP/1.1 200 OK\r\nCut", "HTTP/1.1 200 OK\r\nCut"},
      {"\r\n\r\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(responseBody(c.response), c.body) << c.response;
}

TEST(RequestLine, TakesTheAbsoluteFormThroughAProxy) {
  EXPECT_EQ(requestLine("www.site.test", "/search?q=a", false), "GET /search?q=a HTTP/1.1");
  EXPECT_EQ(requestLine("www.site.test", "/search?q=a", true),
            "GET http://www.site.test/search?q=a HTTP/1.1");
}

TEST(SocketStateText, NamesTheTenCodes) {
  const char* texts[] = {"Closed",        "Open",       "Listening", "Connection pending",
                         "Resolving host", "Host resolved", "Connecting", "Connected",
                         "Closing",        "Error"};
  for (int code = 0; code < 10; ++code) EXPECT_EQ(socketStateText(code), texts[code]);
  EXPECT_EQ(socketStateText(-1), "");
  EXPECT_EQ(socketStateText(10), "");
}

}  // namespace
}  // namespace netskim
