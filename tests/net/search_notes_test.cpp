/*
 * Writes search notes as HTTP header lines, reads them back, and also gives the reader handmade
 * lines. Each read goes through head(), which sets a status line and a Content-Type in front, as
 * notes count only within the head of a reply. The cases pin down the format both sides share:
 * commas part the fields, percent escapes carry other characters, and the bounds of SearchNotes
 * hold on writing as on reading.
 */
#include "net/search_notes.h"

#include <gtest/gtest.h>

namespace netskim {
namespace {

// The lines must bring their own line ends. Lines that begin with "\r\n" end the head at once,
// which the case of text past the head relies on.
std::string head(std::string_view lines) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + std::string(lines);
}

TEST(SearchNotes, ComeBackAsTheyWereWritten) {
  SearchNotes notes;
  notes.unansweredEngines = {"bing (timeout)", "qwant (access denied)"};
  notes.corrections = {"library"};
  notes.suggestions = {"libraries, near me", "library of 100% cotton", "ähnlich 图书馆"};
  notes.answer = "Library: a collection of books; see also";
  notes.answerLink = "https://example.org/wiki/Library?a=1,2";
  // The wholly empty row in the middle and the empty fields before a date must survive, or later
  // rows and fields would move up.
  notes.rows = {{"About cats, dogs", "google, bing", "2024-05-01"}, {}, {"", "", "Nov 14, 2023"}};
  const std::string lines = searchNotesHeaders(notes);
  EXPECT_EQ(lines.find('\n'), lines.find("\r\n") + 1);
  // Only printable ASCII may stand between the line ends, so the umlaut and the Chinese characters
  // above have to be escaped.
  for (const char c : lines) EXPECT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F));
  EXPECT_EQ(readSearchNotes(head(lines) + "\r\n<p><a href=x>"), notes);
  EXPECT_EQ(searchNotesHeaders({}), "");
}

TEST(SearchNotes, AreReadInAnyLetterCaseAndWithinTheirBounds) {
  // The expected notes are listed in the order unansweredEngines, corrections, suggestions,
  // answer, answerLink, rows.
  const struct {
    const char* name;
    std::string lines;
    SearchNotes notes;
  } cases[] = {
      {"any case", "netskim-suggestions:a,%62\r\nNETSKIM-CORRECTIONS:   c\r\n",
       {{}, {"c"}, {"a", "b"}, {}, {}, {}}},
      {"empty fields dropped, bounds kept", "Netskim-Suggestions: ,1,,2,3,4,5,6,7\r\n",
       {{}, {}, {"1", "2", "3", "4", "5"}, {}, {}, {}}},
      {"first line of each counts", "Netskim-Corrections: a\r\nNetskim-Corrections: b\r\n",
       {{}, {"a"}, {}, {}, {}, {}}},
      {"a bare line feed ends lines", "Netskim-Corrections: a\nNetskim-Suggestions: b\n",
       {{}, {"a"}, {"b"}, {}, {}, {}}},
      {"nothing past the head", "\r\nNetskim-Corrections: a\r\n", {}},
      {"controls and bad UTF-8 cleaned",
       "Netskim-Corrections: %1B[31mred%0A%C2%85x%E2%80%A8y%FFz\r\n",
       {{}, {"[31mred  x y\xEF\xBF\xBDz"}, {}, {}, {}, {}}},
      {"a bad escape as it stands", "Netskim-Corrections: 100%zz%4\r\n",
       {{}, {"100%zz%4"}, {}, {}, {}, {}}},
      {"an answer without its link", "Netskim-Answer: 42\r\n", {{}, {}, {}, "42", "", {}}},
      {"no link without an answer", "Netskim-Answer: ,http://x.test/\r\n", {}},
      {"a short row", "Netskim-Row: snippet\r\nNetskim-Row:\r\n",
       {{}, {}, {}, {}, {}, {{"snippet", "", ""}, {}}}},
      {"a header of another name", "X-Netskim-Row: a\r\nNetskim-Rows: b\r\nNetskim-Row\r\n",
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(readSearchNotes(head(c.lines)), c.notes) << c.name;
}

// A header of megabytes gives no more than the bounds, cut where a character begins.
TEST(SearchNotes, KeepNoMoreThanTheirBoundsOfAHugeHeader) {
  std::string huge = "Netskim-Answer: ";
  // Each round adds one "ä", two bytes once decoded, so a cut at an odd place would split a
  // character.
  for (int i = 0; i < 300'000; ++i) huge += "%C3%A4";
  huge += ",http://x.test/\r\nNetskim-Suggestions: ";
  for (int i = 0; i < 100'000; ++i) huge += "abcdefghij%2C";
  huge += "\r\n";
  for (int i = 0; i < 100; ++i) huge += "Netskim-Row: " + std::string(5000, 'r') + ",e,d\r\n";
  const SearchNotes notes = readSearchNotes(head(huge));
  EXPECT_EQ(notes.answer, [] {
    std::string a;
    while (a.size() + 2 <= SearchNotes::kMaxLongTextBytes) a += "ä";
    return a;
  }());
  EXPECT_EQ(notes.answerLink, "http://x.test/");
  ASSERT_EQ(notes.suggestions.size(), 1u);  // one field, its commas encoded
  EXPECT_EQ(notes.suggestions[0].size(), SearchNotes::kMaxTextBytes);
  ASSERT_EQ(notes.rows.size(), SearchNotes::kMaxRows);
  // The cut applies to the field and not to the line: the engine and the date behind the long
  // snippet are still read.
  EXPECT_EQ(notes.rows[0], (RowNote{std::string(SearchNotes::kMaxLongTextBytes, 'r'), "e", "d"}));
}

TEST(SearchNotes, AreWrittenCutToTheirBounds) {
  SearchNotes notes;
  notes.suggestions.assign(9, std::string(1000, 's'));
  // Written raw, this snippet would begin a header line of its own; it has to come back as plain
  // text without the line end.
  notes.rows.assign(100, RowNote{"\r\nSet-Cookie: a=b", "", ""});
  const SearchNotes read = readSearchNotes(head(searchNotesHeaders(notes)));
  EXPECT_EQ(read.suggestions, std::vector<std::string>(5, std::string(300, 's')));
  ASSERT_EQ(read.rows.size(), SearchNotes::kMaxRows);
  EXPECT_EQ(read.rows[0].snippet, "Set-Cookie: a=b");
}

}  // namespace
}  // namespace netskim
