/*
 * Checks the exact bytes that ProxyStore writes to the settings file, and which stored switch
 * texts it reads as on. The fixture makes a new store for every call, so what one call writes
 * reaches the next only through the file.
 */
#include "settings/proxy_store.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_directory.h"

namespace netskim {
namespace {

class ProxyStoreTest : public testing::TempDirectoryTest {
 protected:
  std::string file() const { return pathOf("Netskim.ini"); }
  ProxyStore store() const { return ProxyStore(pathOf("")); }
};

// The switch is held as a bool; the file keeps the words it always kept.
TEST_F(ProxyStoreTest, WritesTheSwitchAsOnOrOff) {
  // The port goes in as text: "8080abc" is stored whole, not cut to its digits.
  ASSERT_EQ(store().write(true, "127.0.0.1", "8080abc"), std::nullopt);
  EXPECT_EQ(readFile(file()),
            "[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=8080abc\n");
  EXPECT_TRUE(store().enabled());
  // The second write replaces the earlier values, and empty ones keep their section and key.
  ASSERT_EQ(store().write(false, "", ""), std::nullopt);
  EXPECT_EQ(readFile(file()),
            "[ProxySwitch]\nValue=off\n[ProxyHost]\nValue=\n[ProxyPort]\nValue=\n");
  EXPECT_FALSE(store().enabled());
}

struct SwitchCase {
  const char* name;
  // Null and "" differ here: "" would make an empty file.
  const char* content;  // of the settings file; none when null
  bool enabled;
};

class StoredSwitch : public ProxyStoreTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StoredSwitch, IsOnForOnAlone) {
  if (GetParam().content != nullptr) writeFile(file(), GetParam().content);
  EXPECT_EQ(store().enabled(), GetParam().enabled);
}

// Section and key names match in any case and blanks around the value are dropped, yet the value
// itself must be lower-case "on". An "on" under another section does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredSwitch,
    ::testing::Values(SwitchCase{"On", "[ProxySwitch]\nValue=on\n", true},
                      SwitchCase{"OnAmongBlanks", "[proxyswitch]\nvalue =  on \n", true},
                      SwitchCase{"Capitals", "[ProxySwitch]\nValue=ON\n", false},
                      SwitchCase{"Off", "[ProxySwitch]\nValue=off\n", false},
                      SwitchCase{"OtherText", "[ProxySwitch]\nValue=yes\n", false},
                      SwitchCase{"Empty", "[ProxySwitch]\nValue=\n", false},
                      SwitchCase{"NoSwitch", "[ProxyHost]\nValue=on\n", false},
                      SwitchCase{"NoFile", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace netskim
