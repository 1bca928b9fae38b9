#include "settings/cini.h"
#include "settings/proxy_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/temp_directory.h"

namespace netskim {
namespace {

using namespace std::string_literals;
using Texts = std::vector<std::string>;

class CIniTest : public testing::TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    file_ = pathOf("Netskim.ini");
    ini_.setFileName(file_);
  }

  std::string file_;
  CIni ini_;
};

TEST(CIniFileName, StartsEmptyAndKeepsWhatIsSet) {
  CIni ini;
  EXPECT_EQ(ini.FileName(), "");
  EXPECT_EQ(ini.LastErrorDescription(), "");
  EXPECT_EQ(ini.LastErrorNumber(), 0);
  ini.setFileName("/opt/netskim/Netskim.ini");
  EXPECT_EQ(ini.FileName(), "/opt/netskim/Netskim.ini");
}

struct CallCase {
  const char* name;
  std::function<bool(CIni&)> call;
};

class WithoutFileName : public ::testing::TestWithParam<CallCase> {};

TEST_P(WithoutFileName, EveryCallFailsWithTheReason) {
  CIni ini;
  EXPECT_FALSE(GetParam().call(ini));
  EXPECT_EQ(ini.LastErrorDescription(), "No filename specified");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithoutFileName,
    ::testing::Values(
        CallCase{"ReadValue", [](CIni& ini) { std::string v; return ini.ReadValue("S", "k", v); }},
        CallCase{"WriteValue", [](CIni& ini) { return ini.WriteValue("S", "k", "v"); }},
        CallCase{"ReadSection",
                 [](CIni& ini) { Texts k, v; return ini.ReadSection("S", k, v); }},
        CallCase{"WriteSection",
                 [](CIni& ini) { return ini.WriteSection("S", {"k"}, {"v"}); }},
        CallCase{"Enum_SectionNames",
                 [](CIni& ini) { Texts n; return ini.Enum_SectionNames(n); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CIniTest, ReadValueOfAMissingFileKeepsTheValue) {
  std::string value = "kept";
  EXPECT_FALSE(ini_.ReadValue("ProxySwitch", "Value", value));
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(ini_.LastErrorNumber(), ENOENT);
  EXPECT_EQ(ini_.LastErrorDescription(), std::strerror(ENOENT));
}

struct ReadCase {
  const char* name;
  std::string content;
  const char* section;
  const char* key;
  bool found;
  std::string expected;  // psValue afterwards; it starts as "before"
};

class ReadValueCases : public testing::TempDirectoryTest,
                       public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadValueCases, GivesTheStoredValue) {
  const ReadCase& c = GetParam();
  writeFile(pathOf("Netskim.ini"), c.content);
  CIni ini;
  ini.setFileName(pathOf("Netskim.ini"));
  std::string value = "before";
  EXPECT_EQ(ini.ReadValue(c.section, c.key, value), c.found);
  EXPECT_EQ(value, c.expected);
  if (!c.found) {
    EXPECT_EQ(ini.LastErrorNumber(), 0);
    EXPECT_EQ(ini.LastErrorDescription(), "An unknown error has occured");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadValueCases,
    ::testing::Values(
        ReadCase{"Stored", "[ProxyHost]\nValue=proxy.local\n", "ProxyHost", "Value", true,
                 "proxy.local"},
        ReadCase{"NamesIgnoreCase", "[PROXYPORT]\nvalue=8080\n", "ProxyPort", "Value", true,
                 "8080"},
        ReadCase{"EmptyValueIsNotRead", "[ProxyHost]\nValue=\n", "ProxyHost", "Value", false,
                 "before"},
        ReadCase{"AbsentKey", "[ProxyHost]\nOther=x\n", "ProxyHost", "Value", false, "before"},
        ReadCase{"AbsentSection", "[ProxyHost]\nValue=x\n", "ProxyPort", "Value", false,
                 "before"},
        ReadCase{"LongValueCutTo254", "[S]\nValue=" + std::string(300, 'x') + "\n", "S", "Value",
                 true, std::string(254, 'x')},
        ReadCase{"Exactly254Kept", "[S]\nValue=" + std::string(254, 'y'), "S", "Value", true,
                 std::string(254, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

// A setting of the program's own may be longer than the 254 characters of ReadValue; with
// room for one more than it keeps, its reader tells a value that was cut.
TEST_F(CIniTest, ReadValueWithRoomGivesThatMany) {
  const std::string stored(1001, 'v');
  ASSERT_TRUE(ini_.WriteValue("S", "Value", stored));
  std::string value;
  EXPECT_TRUE(ini_.ReadValue("S", "Value", value, 1001));
  EXPECT_EQ(value, stored);
  EXPECT_TRUE(ini_.ReadValue("S", "Value", value, 1000));
  EXPECT_EQ(value, std::string(1000, 'v'));
  EXPECT_TRUE(ini_.ReadValue("S", "Value", value));
  EXPECT_EQ(value, std::string(254, 'v'));
  value = "kept";
  EXPECT_FALSE(ini_.ReadValue("S", "Absent", value, 1001));
  EXPECT_EQ(value, "kept");
}

TEST_F(CIniTest, WriteValueCreatesTheFile) {
  EXPECT_TRUE(ini_.WriteValue("ProxySwitch", "Value", "off"));
  EXPECT_EQ(readFile(file_), "[ProxySwitch]\nValue=off\n");
  std::string value;
  EXPECT_TRUE(ini_.ReadValue("ProxySwitch", "Value", value));
  EXPECT_EQ(value, "off");
}

TEST_F(CIniTest, WritingTwiceLeavesOneLineWithTheSecondValue) {
  EXPECT_TRUE(ini_.WriteValue("ProxyHost", "Value", "first.example"));
  EXPECT_TRUE(ini_.WriteValue("proxyhost", "VALUE", "second.example"));
  EXPECT_EQ(readFile(file_), "[ProxyHost]\nValue=second.example\n");
}

TEST_F(CIniTest, WritingKeepsEveryOtherLineByteForByte) {
  const std::string before =
      "; Netskim settings\r\n"
      "\r\n"
      "[ProxySwitch]\r\n"
      "Value=off\r\n"
      "  ; host below\r\n"
      "[ProxyHost]\r\n"
      "Value = old.example   \r\n"
      "Note=keep me\r\n"
      "\r\n"
      "[Other]\r\n"
      "x = 1";
  writeFile(file_, before);
  EXPECT_TRUE(ini_.WriteValue("ProxyHost", "Value", "new.example"));
  std::string expected = before;
  expected.replace(expected.find("Value = old.example   "), 22, "Value=new.example");
  EXPECT_EQ(readFile(file_), expected);
  EXPECT_EQ(entryCount(), 1u);
}

TEST_F(CIniTest, TheProgramsThreeSettingsReadBack) {
  ASSERT_TRUE(ini_.WriteValue("ProxySwitch", "Value", "on"));
  ASSERT_TRUE(ini_.WriteValue("ProxyHost", "Value", "127.0.0.1"));
  ASSERT_TRUE(ini_.WriteValue("ProxyPort", "Value", "8080abc"));
  EXPECT_EQ(readFile(file_),
            "[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=8080abc\n");
  CIni fresh;
  fresh.setFileName(file_);
  std::string port;
  EXPECT_TRUE(fresh.ReadValue("ProxyPort", "Value", port));
  EXPECT_EQ(port, "8080abc");
}

TEST_F(CIniTest, ReadSectionGivesEntriesInFileOrder) {
  writeFile(file_, "[A]\nz=26\n; c\nbare\na = 1 = one\n\n[B]\nb=2\n");
  Texts keys = {"old"}, values = {"old", "old"};
  EXPECT_TRUE(ini_.ReadSection("a", keys, values));
  EXPECT_EQ(keys, (Texts{"z", "bare", "a"}));
  EXPECT_EQ(values, (Texts{"26", "", "1 = one"}));
}

TEST_F(CIniTest, ReadSectionWithoutEntriesKeepsTheArrays) {
  writeFile(file_, "[Empty]\n; nothing\n[B]\nb=2\n");
  Texts keys = {"k"}, values = {"v"};
  for (const char* section : {"Empty", "Absent"}) {
    EXPECT_FALSE(ini_.ReadSection(section, keys, values));
    EXPECT_EQ(keys, Texts{"k"});
    EXPECT_EQ(values, Texts{"v"});
    EXPECT_EQ(ini_.LastErrorDescription(), "An unknown error has occured");
  }
}

TEST_F(CIniTest, ReadSectionStopsAtTheEntryThatDidNotFit) {
  // 400 entries of 100 characters do not fit the 32767 characters of the section buffer.
  std::string content = "[Big]\n";
  Texts expectedKeys;
  for (int i = 0; i < 400; ++i) {
    std::string key = "k" + std::to_string(1000 + i);
    content += key + "=" + std::string(94, 'v') + "\n";
    if ((i + 1) * 101 + 2 <= 32767) expectedKeys.push_back(key);
  }
  writeFile(file_, content);
  Texts keys, values;
  EXPECT_TRUE(ini_.ReadSection("Big", keys, values));
  EXPECT_EQ(keys, expectedKeys);
  ASSERT_EQ(values.size(), expectedKeys.size());
  EXPECT_EQ(values.back(), std::string(94, 'v'));
}

TEST_F(CIniTest, WriteSectionReplacesTheEntries) {
  writeFile(file_, "[A]\nold=1\n; keep\n[B]\nb=2\n");
  EXPECT_TRUE(ini_.WriteSection("A", {"x", "y"}, {"10", ""}));
  EXPECT_EQ(readFile(file_), "[A]\nx=10\ny=\n; keep\n[B]\nb=2\n");
  Texts keys, values;
  EXPECT_TRUE(ini_.ReadSection("A", keys, values));
  EXPECT_EQ(keys, (Texts{"x", "y"}));
  EXPECT_EQ(values, (Texts{"10", ""}));
}

TEST_F(CIniTest, WriteSectionOfDifferentSizesWritesNothing) {
  EXPECT_FALSE(ini_.WriteSection("A", {"k0", "k1", "k2"}, {"v0", "v1", "v2", "v3"}));
  EXPECT_EQ(ini_.LastErrorDescription(), "Key array and Value array must be of the same size");
  EXPECT_EQ(entryCount(), 0u);

  writeFile(file_, "[A]\nk=v\n");
  EXPECT_FALSE(ini_.WriteSection("A", {}, {"v"}));
  EXPECT_EQ(readFile(file_), "[A]\nk=v\n");
}

TEST_F(CIniTest, WriteSectionRefusesANulInsideAKey) {
  writeFile(file_, "[A]\nk=v\n");
  EXPECT_FALSE(ini_.WriteSection("A", {"a\0b=c"s}, {"v"}));
  EXPECT_EQ(ini_.LastErrorNumber(), EINVAL);
  EXPECT_EQ(readFile(file_), "[A]\nk=v\n");
}

TEST_F(CIniTest, EnumSectionNamesInFileOrder) {
  writeFile(file_, "outside=1\n[ProxySwitch]\nValue=on\n[ProxyHost]\n[ProxyPort]\nValue=1\n");
  Texts names = {"a", "b", "c", "d", "e"};
  EXPECT_TRUE(ini_.Enum_SectionNames(names));
  EXPECT_EQ(names, (Texts{"ProxySwitch", "ProxyHost", "ProxyPort"}));

  writeFile(file_, "no=sections\n");
  EXPECT_FALSE(ini_.Enum_SectionNames(names));
  EXPECT_EQ(names, (Texts{"ProxySwitch", "ProxyHost", "ProxyPort"}));
}
TEST_F(CIniTest, WriteValuesStoresThemAllInOneFileKeepingTheRest) {
  writeFile(file_, "; kept\n[LiveSearch]\nValue=http://x.test/\n[ProxySwitch]\nValue=off\n");
  const ProfileValue values[] = {{"ProxySwitch", "Value", "on"},
                                 {"ProxyHost", "Value", "127.0.0.1"},
                                 {"ProxyPort", "Value", "3128"}};
  ASSERT_TRUE(ini_.WriteValues(values));
  EXPECT_EQ(readFile(file_), "; kept\n[LiveSearch]\nValue=http://x.test/\n[ProxySwitch]\nValue=on\n"
                             "[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=3128\n");
  // One value that cannot be written, and none is.
  const ProfileValue unwritable[] = {{"ProxySwitch", "Value", "off"},
                                     {"ProxyHost", "Value", "two\nlines"}};
  EXPECT_FALSE(ini_.WriteValues(unwritable));
  EXPECT_EQ(ini_.LastErrorNumber(), EINVAL);
  std::string value;
  ASSERT_TRUE(ini_.ReadValue("ProxySwitch", "Value", value));
  EXPECT_EQ(value, "on");
}

// Two programs that save their proxy at the same moment: the file holds, at every moment, no
// setting, or the whole setting of one of them; never one's switch with the other's host.
TEST_F(CIniTest, TwoWritersAtOnceLeaveOneWholeSetting) {
  const std::string first =
      "[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=first.test\n[ProxyPort]\nValue=1111\n";
  const std::string second =
      "[ProxySwitch]\nValue=off\n[ProxyHost]\nValue=second.test\n[ProxyPort]\nValue=2222\n";
  for (int run = 0; run < 20; ++run) {
    std::filesystem::remove(file_);
    std::atomic<int> saving{2};
    std::latch start(3);
    const auto save = [&](const char* switchValue, const char* host, const char* port) {
      start.arrive_and_wait();
      EXPECT_EQ(ProxyStore(directory_.string()).write(switchValue, host, port), std::nullopt);
      --saving;
    };
    std::thread one(save, "on", "first.test", "1111");
    std::thread other(save, "off", "second.test", "2222");
    start.arrive_and_wait();
    std::string seen;
    do {
      seen = readFile(file_);
      ASSERT_TRUE(seen.empty() || seen == first || seen == second) << seen;
    } while (saving > 0);
    one.join();
    other.join();
    seen = readFile(file_);
    EXPECT_TRUE(seen == first || seen == second) << seen;
  }
}

struct UnwritablePathCase {
  const char* name;
  const char* relativePath;  // under the test directory, where "plain" is a regular file
  int expectedErrno;
};

class UnwritablePaths : public testing::TempDirectoryTest,
                        public ::testing::WithParamInterface<UnwritablePathCase> {};

TEST_P(UnwritablePaths, WritesFailWithTheSystemsReason) {
  const UnwritablePathCase& c = GetParam();
  writeFile(pathOf("plain"), "");
  CIni ini;
  ini.setFileName(pathOf(c.relativePath));
  EXPECT_FALSE(ini.WriteValue("ProxySwitch", "Value", "on"));
  EXPECT_EQ(ini.LastErrorNumber(), c.expectedErrno);
  EXPECT_EQ(ini.LastErrorDescription(), std::strerror(c.expectedErrno));
  EXPECT_FALSE(ini.WriteSection("ProxySwitch", {"Value"}, {"on"}));
  EXPECT_EQ(ini.LastErrorNumber(), c.expectedErrno);
  EXPECT_EQ(entryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnwritablePaths,
    ::testing::Values(UnwritablePathCase{"ParentMissing", "none/Netskim.ini", ENOENT},
                      UnwritablePathCase{"UnderARegularFile", "plain/Netskim.ini", ENOTDIR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CIniTest, AHostileFileReadsWithoutHarm) {
  const std::string hostile = "stray=outside\n"
                              "no equals sign at all\n"
                              "[Long]\n"
                              "Value=" + std::string(200000, 'L') + "\n" +
                              std::string(100000, '[') + "\n"
                              "[Nul]\r\n"
                              "Value=before\0after\r\n"s +
                              "\0Hidden=x\r\n"s +
                              "[Empty]\n"
                              "[Bare]\n"
                              "just words\n"
                              "[Unended\n"
                              "Value=tail";
  writeFile(file_, hostile);

  std::string value;
  EXPECT_TRUE(ini_.ReadValue("Long", "Value", value));
  EXPECT_EQ(value, std::string(254, 'L'));
  EXPECT_TRUE(ini_.ReadValue("Nul", "Value", value));
  EXPECT_EQ(value, "before");
  EXPECT_FALSE(ini_.ReadValue("Nul", "Hidden", value));
  EXPECT_TRUE(ini_.ReadValue("Bare", "Value", value));
  EXPECT_EQ(value, "tail");
  EXPECT_FALSE(ini_.ReadValue("Long", "stray", value));

  Texts names;
  EXPECT_TRUE(ini_.Enum_SectionNames(names));
  EXPECT_EQ(names, (Texts{"Long", "Nul", "Empty", "Bare"}));

  Texts keys, values;
  EXPECT_FALSE(ini_.ReadSection("Empty", keys, values));
  EXPECT_TRUE(ini_.ReadSection("Bare", keys, values));
  EXPECT_EQ(keys, (Texts{"just words", "[Unended", "Value"}));
  EXPECT_EQ(values, (Texts{"", "", "tail"}));
  // The first entry is cut at the end of the section buffer; a cut entry is not taken, which
  // leaves the single empty element the arrays start with.
  EXPECT_TRUE(ini_.ReadSection("Long", keys, values));
  EXPECT_EQ(keys, Texts{""});
  EXPECT_EQ(values, Texts{""});

  // Writing into it keeps the rest as it was.
  EXPECT_TRUE(ini_.WriteValue("Empty", "Value", "set"));
  std::string expected = hostile;
  expected.insert(expected.find("[Empty]\n") + 8, "Value=set\n");
  EXPECT_EQ(readFile(file_), expected);
}

}  // namespace
}  // namespace netskim
