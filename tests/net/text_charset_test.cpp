#include "net/charset_sniff.h"
#include "net/text_decoding.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

TEST(HeaderCharset, IsTheParameterOfTheFirstContentType) {
  const struct {
    std::string_view headers;
    std::string_view charset;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8", "utf-8"},
      {"HTTP/1.1 200 OK\r\ncontent-type:text/html;CHARSET=\"Shift_JIS\"\r\nX: y", "Shift_JIS"},
      {"HTTP/1.1 200 OK\nContent-Type: text/html; q=1; charset = koi8-r\n", "koi8-r"},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/html", ""},
      {"HTTP/1.1 200 OK\r\nContent-Type-Options: nosniff; charset=utf-8", ""},
      {"HTTP/1.1 200 OK\r\nX-Content-Type: text/html; charset=utf-8", ""},
      // The status line is no header line.
      {"Content-Type: text/html; charset=utf-8", ""},
      {"HTTP/1.1 200 OK\r\nContent-Type: a; charset=\"unclosed", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(headerCharset(c.headers), c.charset) << c.headers;
}

TEST(MetaCharset, IsReadFromEitherFormWithinTheFirst1024Bytes) {
  const std::string late = std::string(1020, ' ') + "<meta charset=utf-8>";
  const struct {
    std::string_view body;
    std::string_view charset;
  } cases[] = {
      {"<html><head><meta charset=\"utf-8\"></head>", "utf-8"},
      {"<META CHARSET=windows-1251>", "windows-1251"},
      {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-2\">",
       "ISO-8859-2"},
      {"<meta content='text/html;charset=euc-jp' http-equiv='content-type'>", "euc-jp"},
      {"<meta charset='big5'/>", "big5"},
      // A description that speaks of charsets declares none.
      {"<meta name=description content=\"a page on charset=utf-8\">", ""},
      {"<p>charset=utf-8</p>", ""},
      {"<meta charset=>", ""},
      {"<metadata charset=utf-8>", ""},
      {"<meta name=x charset=\"unclosed>", ""},
      {late, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(metaCharset(c.body), c.charset) << c.body;
}

TEST(Utf8, IsSeenOnlyInWellFormedBytesBeyondAscii) {
  const struct {
    std::string_view bytes;
    bool utf8;
  } cases[] = {
      {"Gr\xc3\xbc\xc3\x9f" "e", true},
      {"\xe6\x97\xa5\xe6\x9c\xac", true},
      {"\xf0\x9f\x98\x80 emoji", true},
      {"plain ascii says nothing", false},
      {"caf\xe9", false},             // Latin-1
      {"\xc0\xaf", false},            // an overlong "/"
      {"\xed\xa0\x80", false},        // a surrogate
      {"\xf4\x90\x80\x80", false},    // beyond U+10FFFF
      {"\xe6\x97", false},            // cut short
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isUtf8BeyondAscii(c.bytes), c.utf8) << c.bytes;
}

TEST(RepairedUtf8, ReplacesEachIllFormedPartOnce) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } cases[] = {
      {"caf\xc3\xa9", "caf\xc3\xa9"},
      {"caf\xe9!", "caf\xef\xbf\xbd!"},
      // The longest well-formed beginning of a sequence goes as one.
      {"\xe6\x97 x", "\xef\xbf\xbd x"},
      {"\xf0\x9f\x98", "\xef\xbf\xbd"},
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {std::string_view("nul\0byte", 8), std::string_view("nul\0byte", 8)},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(repairedUtf8(c.bytes), c.text) << c.bytes;
}

TEST(Windows1252, ReadsOneCharacterPerByte) {
  EXPECT_EQ(utf8FromWindows1252("caf\xe9 \xab" "a\xbb"), "caf\xc3\xa9 \xc2\xab" "a\xc2\xbb");
  EXPECT_EQ(utf8FromWindows1252("\x93quoted\x94 \x80"
                                "5"),
            "\xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x82\xac"
            "5");
  // The bytes the code page leaves open stay the controls of that number.
  EXPECT_EQ(utf8FromWindows1252("\x81\x8d\x8f\x90\x9d"),
            "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d");
  EXPECT_EQ(utf8FromWindows1252(std::string_view("a\0b", 3)), std::string_view("a\0b", 3));
}

}  // namespace
}  // namespace netskim
