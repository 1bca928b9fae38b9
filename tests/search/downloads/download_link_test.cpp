#include "search/downloads/download_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace netskim {
namespace {

struct PathCase {
  const char* name;
  std::string link;
  std::string path;
};

std::ostream& operator<<(std::ostream& out, const PathCase& c) { return out << c.name; }

class LinkRequestPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(LinkRequestPaths, PutsTheTailInPlaceOfRedir) {
  EXPECT_EQ(linkRequestPath(GetParam().link), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkRequestPaths,
    ::testing::Values(
        PathCase{"plain", "/redir?pid=7&destUrl=http%3A%2Fwww.cat.test",
                 "/www.cat.test?pid=7&destUrl=http%3A%2Fwww.cat.test"},
        // The tail starts after the first escaped slash and keeps the second one.
        PathCase{"two_escaped_slashes", "/redir?u=http%3A%2F%2Fwww.cat.test%2Fp.html",
                 "/%2Fwww.cat.test%2Fp.html?u=http%3A%2F%2Fwww.cat.test%2Fp.html"},
        PathCase{"redir_twice", "/redir?next=redir&u=%2Fx", "/x?next=x&u=%2Fx"},
        // A tail that holds "redir" is put in once for each "redir" of the link, no more.
        PathCase{"tail_with_redir", "/redir?u=%2Fxredir", "/xredir?u=%2Fxxredir"},
        PathCase{"tail_building_redir_anew", "/rredir?u=%2Fedir", "/redir?u=%2Fedir"},
        PathCase{"without_escaped_slash", "/redir?pid=7", "/redir?pid=7"},
        PathCase{"escaped_slash_at_the_end", "/redir?u=%2F", "/?u=%2F"},
        PathCase{"empty", "", ""}));

struct AddressCase {
  const char* name;
  std::string page;
  std::optional<std::string> address;
};

std::ostream& operator<<(std::ostream& out, const AddressCase& c) { return out << c.name; }

class DownloadAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(DownloadAddresses, CutsAfterTheAnchorAndDecodesColonsAndSlashes) {
  EXPECT_EQ(downloadAddress(GetParam().page), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DownloadAddresses,
    ::testing::Values(
        AddressCase{"quote_address_quote_blank", "var newlocation = 'http://dl.test/a.zip' ;",
                    "http://dl.test/a.zip"},
        // Without the blank the two characters left out are the quote and the address's last.
        AddressCase{"quote_address_quote", "var newlocation = \"http://dl.test/a.zip\";",
                    "http://dl.test/a.zi"},
        AddressCase{"escaped", "newlocation = 'http%3A%2F%2Fdl.test%2Fa%20b%2Bc.zip' ;",
                    "http://dl.test/a%20b%2Bc.zip"},
        AddressCase{"first_anchor_and_first_semicolon",
                    "newlocation = 'http://a.test/' ; x; newlocation = 'http://b.test/' ;",
                    "http://a.test/"},
        AddressCase{"lower_case_escapes_stay", "newlocation = 'http%3a%2f%2fa.test' ;",
                    "http%3a%2f%2fa.test"},
        AddressCase{"without_anchor", "location = 'http://a.test/' ;", std::nullopt},
        AddressCase{"other_letter_case", "newLocation = 'http://a.test/' ;", std::nullopt},
        AddressCase{"without_semicolon", "newlocation = 'http://a.test/'", std::nullopt},
        AddressCase{"nothing_between", "newlocation = '' ;", std::nullopt},
        AddressCase{"semicolon_too_close", "newlocation = ';", std::nullopt},
        AddressCase{"anchor_at_the_end", "newlocation = ", std::nullopt}));

TEST(CatalogueHomePage, IsTheHostOverPlainHttp) {
  EXPECT_EQ(catalogueHomePage("www.cat.test"), "http://www.cat.test");
}

}  // namespace
}  // namespace netskim
