#include "settings/proxy_port.h"

#include <gtest/gtest.h>

#include <string>

namespace netskim {
namespace {

using namespace std::string_literals;

struct Case {
  std::string text;
  std::uint16_t port;
};

class ProxyPortFromText : public ::testing::TestWithParam<Case> {};

TEST_P(ProxyPortFromText, GivesTheLeadingNumber) {
  EXPECT_EQ(proxyPortFromText(GetParam().text), GetParam().port) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProxyPortFromText,
    ::testing::Values(
        Case{"8080", 8080}, Case{"8080abc", 8080}, Case{"", 0}, Case{"abc", 0},
        Case{"   ", 0}, Case{" 8080", 8080}, Case{"\t 3128", 3128}, Case{"80 80", 80},
        // Ports above the signed 16-bit range are held.
        Case{"32768", 32768}, Case{"40000", 40000}, Case{"65535", 65535},
        Case{"65536", 0}, Case{"99999999999999999999", 0}, Case{"0", 0},
        Case{"80.6", 81}, Case{"80.4", 80}, Case{"80.5", 81}, Case{"80.49", 80},
        Case{"65535.4", 65535}, Case{"65535.5", 0}, Case{"0.5", 1}, Case{".6", 1},
        Case{"8080.", 8080}, Case{".", 0}, Case{"+8080", 8080}, Case{"-8080", 0},
        Case{"-0.4", 0}, Case{"+", 0}, Case{"x8080", 0}, Case{"\0" "8080"s, 0},
        Case{"\xff\xfe", 0}));

}  // namespace
}  // namespace netskim
