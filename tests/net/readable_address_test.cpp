// An address's path, query and fragment as a list shows them: percent-encoded UTF-8 decoded,
// and kept encoded where a browser keeps it so.
#include "net/readable_address.h"

#include <gtest/gtest.h>

#include <string>

namespace netskim {
namespace {

struct Escapes {
  const char* name;
  std::string text;
  std::string shown;
};

class ReadableEscapes : public ::testing::TestWithParam<Escapes> {};

TEST_P(ReadableEscapes, ShowAsABrowserShowsThem) {
  EXPECT_EQ(readablePercentEscapes(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadableEscapes,
    ::testing::Values(
        Escapes{"Plain", "/a/b?c=d#e", "/a/b?c=d#e"},
        Escapes{"Japanese", "/%E6%97%A5%E6%9C%AC", "/日本"},
        Escapes{"LowerCaseHex", "/%e6%97%a5", "/日"},
        Escapes{"Query", "/s?q=caf%C3%A9&x=%C3%BC", "/s?q=café&x=ü"},
        Escapes{"FourBytes", "/%F0%9F%98%80", "/\xF0\x9F\x98\x80"},
        // ASCII stays as it is written: a "%2F" is no "/", a "%20" no blank.
        Escapes{"Ascii", "/a%2Fb%20c%41%25%3F%00", "/a%2Fb%20c%41%25%3F%00"},
        Escapes{"Latin1NotUtf8", "/caf%E9", "/caf%E9"},
        Escapes{"LoneContinuation", "/%97%A5", "/%97%A5"},
        Escapes{"Cut", "/%E6%97", "/%E6%97"},
        Escapes{"CutBeforeText", "/%E6%97x", "/%E6%97x"},
        Escapes{"Overlong", "/%C0%AF%E0%80%AF", "/%C0%AF%E0%80%AF"},
        Escapes{"Surrogate", "/%ED%A0%80", "/%ED%A0%80"},
        Escapes{"BeyondUnicode", "/%F4%90%80%80", "/%F4%90%80%80"},
        Escapes{"BadThenGood", "/%E6%C3%A9", "/%E6é"},
        Escapes{"HalfEscape", "/%E", "/%E"},
        Escapes{"NotHex", "/%G6%97", "/%G6%97"},
        Escapes{"C1Control", "/%C2%85", "/%C2%85"},
        Escapes{"NoBreakSpace", "/a%C2%A0b", "/a%C2%A0b"},
        Escapes{"IdeographicSpace", "/%E3%80%80", "/%E3%80%80"},
        Escapes{"RightToLeftOverride", "/a%E2%80%AEgpj.exe", "/a%E2%80%AEgpj.exe"},
        Escapes{"RightToLeftMark", "/%E2%80%8F", "/%E2%80%8F"},
        Escapes{"Isolate", "/%E2%81%A6", "/%E2%81%A6"},
        Escapes{"ArabicLetterMark", "/%D8%9C", "/%D8%9C"},
        Escapes{"ZeroWidthSpace", "/%E2%80%8B", "/%E2%80%8B"},
        Escapes{"ByteOrderMark", "/%EF%BB%BF", "/%EF%BB%BF"},
        Escapes{"SoftHyphen", "/%C2%AD", "/%C2%AD"},
        Escapes{"HangulFiller", "/%E3%85%A4", "/%E3%85%A4"},
        Escapes{"FullwidthSolidus", "/a%EF%BC%8Fb", "/a%EF%BC%8Fb"},
        Escapes{"DivisionSlash", "/a%E2%88%95b", "/a%E2%88%95b"},
        Escapes{"FractionSlash", "/a%E2%81%84b", "/a%E2%81%84b"},
        Escapes{"FullwidthQuestion", "/a%EF%BC%9Fb", "/a%EF%BC%9Fb"},
        Escapes{"OneDotLeader", "/a%E2%80%A4com", "/a%E2%80%A4com"},
        Escapes{"CombiningSolidus", "/a%CC%B8", "/a%CC%B8"},
        Escapes{"Padlock", "/%F0%9F%94%92", "/%F0%9F%94%92"},
        Escapes{"Tag", "/%F3%A0%80%81", "/%F3%A0%80%81"},
        Escapes{"PrivateUse", "/%EE%80%80", "/%EE%80%80"},
        Escapes{"Noncharacter", "/%EF%BF%BF", "/%EF%BF%BF"},
        Escapes{"ReplacementCharacter", "/%EF%BF%BD", "/%EF%BF%BD"},
        // Written raw, a character that may pass for another is shown encoded.
        Escapes{"RawOverride", "/a\xE2\x80\xAEgpj.exe", "/a%E2%80%AEgpj.exe"},
        Escapes{"RawSolidusLookAlike", "/a\xEF\xBC\x8F", "/a%EF%BC%8F"},
        Escapes{"RawJapanese", "/\xE6\x97\xA5", "/\xE6\x97\xA5"},
        Escapes{"RawNotUtf8", "/caf\xE9", "/caf%E9"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Split {
  const char* name;
  const char* address;
  const char* before;
  const char* host;
  const char* after;
};

class HostSplit : public ::testing::TestWithParam<Split> {};

TEST_P(HostSplit, FindsTheHost) {
  const Split& row = GetParam();
  const AddressParts parts = splitAddressHost(row.address);
  EXPECT_EQ(parts.beforeHost, row.before);
  EXPECT_EQ(parts.host, row.host);
  EXPECT_EQ(parts.afterHost, row.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostSplit,
    ::testing::Values(
        Split{"Http", "http://a.test/p?q#f", "http://", "a.test", "/p?q#f"},
        Split{"Port", "https://a.test:8443/p", "https://", "a.test", ":8443/p"},
        Split{"User", "ftp://me:pw@a.test/pub", "ftp://me:pw@", "a.test", "/pub"},
        Split{"AtInPath", "http://a.test/@b.test", "http://", "a.test", "/@b.test"},
        Split{"HostOnly", "http://a.test", "http://", "a.test", ""},
        Split{"QueryAfterHost", "http://a.test?x", "http://", "a.test", "?x"},
        Split{"Ipv6", "http://[::1]:80/", "http://", "", "[::1]:80/"},
        Split{"NoSlashes", "mailto:a@b.test", "", "", "mailto:a@b.test"},
        Split{"NoScheme", "a.test/p", "", "", "a.test/p"},
        Split{"SchemeRelative", "//a.test/p", "//", "a.test", "/p"},
        Split{"Empty", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netskim
