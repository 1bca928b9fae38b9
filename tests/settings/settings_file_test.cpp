#include "settings/proxy_store.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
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
using Entries = std::vector<SettingsEntry>;

class SettingsFileTest : public testing::TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    file_.emplace(pathOf("Netskim.ini"));
  }
  const std::string& path() const { return file_->path(); }

  std::optional<SettingsFile> file_;
};

SettingsError systemError(int number) { return {number, std::strerror(number)}; }
const SettingsError kUnknownError{0, "An unknown error has occured"};

struct CallCase {
  const char* name;
  std::function<SettingsError(const SettingsFile&)> call;  // the error the call gives
};

class WithoutPath : public ::testing::TestWithParam<CallCase> {};

TEST_P(WithoutPath, EveryCallFailsWithTheReason) {
  EXPECT_EQ(GetParam().call(SettingsFile("")), (SettingsError{0, "No filename specified"}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, WithoutPath,
    ::testing::Values(
        CallCase{"ReadValue", [](const SettingsFile& f) { return f.readValue("S", "k").error; }},
        CallCase{"WriteValue",
                 [](const SettingsFile& f) { return f.writeValue("S", "k", "v").value(); }},
        CallCase{"ReadSection", [](const SettingsFile& f) { return f.readSection("S").error; }},
        CallCase{"WriteSection",
                 [](const SettingsFile& f) {
                   const SettingsEntry entries[] = {{"k", "v"}};
                   return f.writeSection("S", entries).value();
                 }},
        CallCase{"SectionNames", [](const SettingsFile& f) { return f.sectionNames().error; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, ReadValueOfAMissingFileGivesNoneAndWhy) {
  const SettingsRead<std::string> read = file_->readValue("ProxySwitch", "Value");
  EXPECT_EQ(read.value, std::nullopt);
  EXPECT_EQ(read.error, systemError(ENOENT));
}

struct ReadCase {
  const char* name;
  std::string content;
  const char* section;
  const char* key;
  std::optional<std::string> expected;
};

class ReadValueCases : public testing::TempDirectoryTest,
                       public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadValueCases, GivesTheStoredValue) {
  const ReadCase& c = GetParam();
  writeFile(pathOf("Netskim.ini"), c.content);
  const SettingsRead<std::string> read =
      SettingsFile(pathOf("Netskim.ini")).readValue(c.section, c.key);
  EXPECT_EQ(read.value, c.expected);
  if (!c.expected) {
    EXPECT_EQ(read.error, kUnknownError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadValueCases,
    ::testing::Values(
        ReadCase{"Stored", "[ProxyHost]\nValue=proxy.local\n", "ProxyHost", "Value",
                 "proxy.local"},
        ReadCase{"NamesIgnoreCase", "[PROXYPORT]\nvalue=8080\n", "ProxyPort", "Value", "8080"},
        ReadCase{"EmptyValueIsNotRead", "[ProxyHost]\nValue=\n", "ProxyHost", "Value",
                 std::nullopt},
        ReadCase{"AbsentKey", "[ProxyHost]\nOther=x\n", "ProxyHost", "Value", std::nullopt},
        ReadCase{"AbsentSection", "[ProxyHost]\nValue=x\n", "ProxyPort", "Value", std::nullopt},
        ReadCase{"LongValueCutTo254", "[S]\nValue=" + std::string(300, 'x') + "\n", "S", "Value",
                 std::string(254, 'x')},
        ReadCase{"Exactly254Kept", "[S]\nValue=" + std::string(254, 'y'), "S", "Value",
                 std::string(254, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

// A setting of the program's own may be longer than the 254 characters of readValue; with
// room for one more than it keeps, its reader tells a value that was cut.
TEST_F(SettingsFileTest, ReadValueWithRoomGivesThatMany) {
  const std::string stored(1001, 'v');
  ASSERT_EQ(file_->writeValue("S", "Value", stored), std::nullopt);
  EXPECT_EQ(file_->readValue("S", "Value", 1001).value, stored);
  EXPECT_EQ(file_->readValue("S", "Value", 1000).value, std::string(1000, 'v'));
  EXPECT_EQ(file_->readValue("S", "Value").value, std::string(254, 'v'));
  EXPECT_EQ(file_->readValue("S", "Absent", 1001).value, std::nullopt);
}

TEST_F(SettingsFileTest, WriteValueCreatesTheFile) {
  EXPECT_EQ(file_->writeValue("ProxySwitch", "Value", "off"), std::nullopt);
  EXPECT_EQ(readFile(path()), "[ProxySwitch]\nValue=off\n");
  EXPECT_EQ(file_->readValue("ProxySwitch", "Value").value, "off");
}

TEST_F(SettingsFileTest, WritingTwiceLeavesOneLineWithTheSecondValue) {
  EXPECT_EQ(file_->writeValue("ProxyHost", "Value", "first.example"), std::nullopt);
  EXPECT_EQ(file_->writeValue("proxyhost", "VALUE", "second.example"), std::nullopt);
  EXPECT_EQ(readFile(path()), "[ProxyHost]\nValue=second.example\n");
}

TEST_F(SettingsFileTest, WritingKeepsEveryOtherLineByteForByte) {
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
  writeFile(path(), before);
  EXPECT_EQ(file_->writeValue("ProxyHost", "Value", "new.example"), std::nullopt);
  std::string expected = before;
  expected.replace(expected.find("Value = old.example   "), 22, "Value=new.example");
  EXPECT_EQ(readFile(path()), expected);
  EXPECT_EQ(entryCount(), 1u);
}

TEST_F(SettingsFileTest, TheProgramsThreeSettingsReadBack) {
  ASSERT_EQ(file_->writeValue("ProxySwitch", "Value", "on"), std::nullopt);
  ASSERT_EQ(file_->writeValue("ProxyHost", "Value", "127.0.0.1"), std::nullopt);
  ASSERT_EQ(file_->writeValue("ProxyPort", "Value", "8080abc"), std::nullopt);
  EXPECT_EQ(readFile(path()),
            "[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=8080abc\n");
  EXPECT_EQ(SettingsFile(path()).readValue("ProxyPort", "Value").value, "8080abc");
}

TEST_F(SettingsFileTest, ReadSectionGivesEntriesInFileOrder) {
  writeFile(path(), "[A]\nz=26\n; c\nbare\na = 1 = one\n\n[B]\nb=2\n");
  EXPECT_EQ(file_->readSection("a").value, (Entries{{"z", "26"}, {"bare", ""}, {"a", "1 = one"}}));
}

TEST_F(SettingsFileTest, ReadSectionWithoutEntriesGivesNone) {
  writeFile(path(), "[Empty]\n; nothing\n[B]\nb=2\n");
  for (const char* section : {"Empty", "Absent"}) {
    const SettingsRead<Entries> read = file_->readSection(section);
    EXPECT_EQ(read.value, std::nullopt);
    EXPECT_EQ(read.error, kUnknownError);
  }
}

TEST_F(SettingsFileTest, ReadSectionStopsAtTheEntryThatDidNotFit) {
  // 400 entries of 100 characters do not fit the 32767 characters of the section buffer.
  std::string content = "[Big]\n";
  Texts expectedKeys;
  for (int i = 0; i < 400; ++i) {
    std::string key = "k" + std::to_string(1000 + i);
    content += key + "=" + std::string(94, 'v') + "\n";
    if ((i + 1) * 101 + 2 <= 32767) expectedKeys.push_back(key);
  }
  writeFile(path(), content);
  const SettingsRead<Entries> read = file_->readSection("Big");
  ASSERT_TRUE(read.value);
  Texts keys;
  for (const SettingsEntry& entry : *read.value) keys.push_back(entry.key);
  EXPECT_EQ(keys, expectedKeys);
  EXPECT_EQ(read.value->back().value, std::string(94, 'v'));
}

TEST_F(SettingsFileTest, WriteSectionReplacesTheEntries) {
  writeFile(path(), "[A]\nold=1\n; keep\n[B]\nb=2\n");
  const Entries entries = {{"x", "10"}, {"y", ""}};
  EXPECT_EQ(file_->writeSection("A", entries), std::nullopt);
  EXPECT_EQ(readFile(path()), "[A]\nx=10\ny=\n; keep\n[B]\nb=2\n");
  EXPECT_EQ(file_->readSection("A").value, entries);
}

TEST_F(SettingsFileTest, WriteSectionRefusesANul) {
  writeFile(path(), "[A]\nk=v\n");
  for (const SettingsEntry& entry : {SettingsEntry{"a\0b=c"s, "v"}, SettingsEntry{"k", "v\0w"s}}) {
    EXPECT_EQ(file_->writeSection("A", std::span(&entry, 1)), systemError(EINVAL));
    EXPECT_EQ(readFile(path()), "[A]\nk=v\n");
  }
}

TEST_F(SettingsFileTest, SectionNamesInFileOrder) {
  writeFile(path(), "outside=1\n[ProxySwitch]\nValue=on\n[ProxyHost]\n[ProxyPort]\nValue=1\n");
  EXPECT_EQ(file_->sectionNames().value, (Texts{"ProxySwitch", "ProxyHost", "ProxyPort"}));

  writeFile(path(), "no=sections\n");
  EXPECT_EQ(file_->sectionNames().value, std::nullopt);
}

TEST_F(SettingsFileTest, WriteValuesStoresThemAllInOneFileKeepingTheRest) {
  writeFile(path(), "; kept\n[LiveSearch]\nValue=http://x.test/\n[ProxySwitch]\nValue=off\n");
  const ProfileValue values[] = {{"ProxySwitch", "Value", "on"},
                                 {"ProxyHost", "Value", "127.0.0.1"},
                                 {"ProxyPort", "Value", "3128"}};
  ASSERT_EQ(file_->writeValues(values), std::nullopt);
  EXPECT_EQ(readFile(path()),
            "; kept\n[LiveSearch]\nValue=http://x.test/\n[ProxySwitch]\nValue=on\n"
            "[ProxyHost]\nValue=127.0.0.1\n[ProxyPort]\nValue=3128\n");
  // One value that cannot be written, and none is.
  const ProfileValue unwritable[] = {{"ProxySwitch", "Value", "off"},
                                     {"ProxyHost", "Value", "two\nlines"}};
  EXPECT_EQ(file_->writeValues(unwritable), systemError(EINVAL));
  EXPECT_EQ(file_->readValue("ProxySwitch", "Value").value, "on");
}

TEST_F(SettingsFileTest, TwoWritersAtOnceLeaveOneWholeSetting) {
  const std::string first =
      "[ProxySwitch]\nValue=on\n[ProxyHost]\nValue=first.test\n[ProxyPort]\nValue=1111\n";
  const std::string second =
      "[ProxySwitch]\nValue=off\n[ProxyHost]\nValue=second.test\n[ProxyPort]\nValue=2222\n";
  for (int run = 0; run < 20; ++run) {
    std::filesystem::remove(path());
    std::atomic<int> saving{2};
    std::latch start(3);
    const auto save = [&](bool enabled, const char* host, const char* port) {
      start.arrive_and_wait();
      EXPECT_EQ(ProxyStore(directory_.string()).write(enabled, host, port), std::nullopt);
      --saving;
    };
    std::thread one(save, true, "first.test", "1111");
    std::thread other(save, false, "second.test", "2222");
    start.arrive_and_wait();
    std::string seen;
    do {
      seen = readFile(path());
      ASSERT_TRUE(seen.empty() || seen == first || seen == second) << seen;
    } while (saving > 0);
    one.join();
    other.join();
    seen = readFile(path());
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
  const SettingsFile file(pathOf(c.relativePath));
  EXPECT_EQ(file.writeValue("ProxySwitch", "Value", "on"), systemError(c.expectedErrno));
  const SettingsEntry entries[] = {{"Value", "on"}};
  EXPECT_EQ(file.writeSection("ProxySwitch", entries), systemError(c.expectedErrno));
  EXPECT_EQ(entryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnwritablePaths,
    ::testing::Values(UnwritablePathCase{"ParentMissing", "none/Netskim.ini", ENOENT},
                      UnwritablePathCase{"UnderARegularFile", "plain/Netskim.ini", ENOTDIR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, AHostileFileReadsWithoutHarm) {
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
  writeFile(path(), hostile);

  EXPECT_EQ(file_->readValue("Long", "Value").value, std::string(254, 'L'));
  EXPECT_EQ(file_->readValue("Nul", "Value").value, "before");
  EXPECT_EQ(file_->readValue("Nul", "Hidden").value, std::nullopt);
  EXPECT_EQ(file_->readValue("Bare", "Value").value, "tail");
  EXPECT_EQ(file_->readValue("Long", "stray").value, std::nullopt);

  EXPECT_EQ(file_->sectionNames().value, (Texts{"Long", "Nul", "Empty", "Bare"}));

  EXPECT_EQ(file_->readSection("Empty").value, std::nullopt);
  EXPECT_EQ(file_->readSection("Bare").value,
            (Entries{{"just words", ""}, {"[Unended", ""}, {"Value", "tail"}}));
  // The first entry is cut at the end of the section buffer; a cut entry is not taken, which
  // leaves the single empty entry the list starts with.
  EXPECT_EQ(file_->readSection("Long").value, Entries{{}});

  // Writing into it keeps the rest as it was.
  EXPECT_EQ(file_->writeValue("Empty", "Value", "set"), std::nullopt);
  std::string expected = hostile;
  expected.insert(expected.find("[Empty]\n") + 8, "Value=set\n");
  EXPECT_EQ(readFile(path()), expected);
}

}  // namespace
}  // namespace netskim
