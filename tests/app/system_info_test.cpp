#include "app/system_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace netskim {
namespace {

using namespace std::string_literals;

constexpr std::uint32_t kHkeyCurrentUser = 0x80000001;
constexpr std::uint32_t kBinary = 3;
const std::string kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";

struct StoredValue {
  std::uint32_t type;
  std::string bytes;
};

struct Entry {
  std::uint32_t root;
  std::string key;
  std::string value;
  StoredValue stored;
};

// A registry of the given entries that checks every key it hands out is closed once.
class FakeRegistry : public Registry {
 public:
  explicit FakeRegistry(std::vector<Entry> entries) {
    for (auto& e : entries) keys_[{e.root, e.key}][e.value] = std::move(e.stored);
  }

  std::optional<KeyHandle> openKey(std::uint32_t root, std::string_view keyName,
                                   std::uint32_t access) override {
    accessAsked.push_back(access);
    const auto it = keys_.find({root, std::string(keyName)});
    if (it == keys_.end()) return std::nullopt;
    const KeyHandle handle = nextHandle_++;
    open_[handle] = &it->second;
    return handle;
  }

  std::optional<ValueInfo> queryValue(KeyHandle key, std::string_view valueName,
                                      std::span<char> buffer) override {
    const auto k = open_.find(key);
    if (k == open_.end()) return std::nullopt;
    const auto v = k->second->find(std::string(valueName));
    if (v == k->second->end() || v->second.bytes.size() > buffer.size()) return std::nullopt;
    std::copy(v->second.bytes.begin(), v->second.bytes.end(), buffer.begin());
    return ValueInfo{v->second.type, static_cast<std::uint32_t>(v->second.bytes.size())};
  }

  void closeKey(KeyHandle key) override {
    EXPECT_EQ(open_.erase(key), 1u) << "a key closed twice or never opened";
  }

  bool allClosed() const { return open_.empty(); }
  std::vector<std::uint32_t> accessAsked;

 private:
  using Values = std::map<std::string, StoredValue>;
  std::map<std::pair<std::uint32_t, std::string>, Values> keys_;
  std::map<KeyHandle, Values*> open_;
  KeyHandle nextHandle_ = 1;
};

struct KeyValueCase {
  const char* name;
  std::vector<Entry> entries;
  bool expectedResult;
  std::string expectedText;
};
void PrintTo(const KeyValueCase& c, std::ostream* os) { *os << c.name; }

class ReadRegistryValueCases : public ::testing::TestWithParam<KeyValueCase> {};

TEST_P(ReadRegistryValueCases, ReadsTheValue) {
  const KeyValueCase& c = GetParam();
  FakeRegistry registry(c.entries);
  std::string text = "as passed";
  EXPECT_EQ(readRegistryValue(registry, kHkeyLocalMachine, "Key", "Value", text), c.expectedResult);
  EXPECT_EQ(text, c.expectedText);
  EXPECT_TRUE(registry.allClosed());
  EXPECT_EQ(registry.accessAsked, std::vector<std::uint32_t>{0x2003F});
}

Entry value(std::uint32_t type, std::string bytes) {
  return Entry{kHkeyLocalMachine, "Key", "Value", {type, std::move(bytes)}};
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadRegistryValueCases,
    ::testing::Values(
        KeyValueCase{"StringWithItsNul", {value(1, "C:\\Tools\\info.exe\0"s)}, true,
                     "C:\\Tools\\info.exe"},
        KeyValueCase{"StringWithoutItsNul", {value(1, "C:\\Tools\\info.exe")}, true,
                     "C:\\Tools\\info.exe"},
        // Only a NUL in the last byte is cut; one before it is part of the text.
        KeyValueCase{"InnerNulStays", {value(1, "ab\0cd"s)}, true, "ab\0cd"s},
        KeyValueCase{"EmptyStringWithItsNul", {value(1, "\0"s)}, true, ""},
        KeyValueCase{"LongestStringThatFits",
                     {value(1, std::string(1023, 'x') + '\0')},
                     true,
                     std::string(1023, 'x')},
        KeyValueCase{"FullBufferWithoutNul", {value(1, std::string(1024, 'x'))}, true,
                     std::string(1024, 'x')},
        KeyValueCase{"TooLongForTheBuffer", {value(1, std::string(1025, 'x'))}, false, ""},
        KeyValueCase{"Number32IsDecimal", {value(4, "\x01\x04\0\0"s)}, true, "1025"},
        KeyValueCase{"Number32Zero", {value(4, "\0\0\0\0"s)}, true, "0"},
        KeyValueCase{"Number32Largest", {value(4, "\xff\xff\xff\xff")}, true, "4294967295"},
        KeyValueCase{"OtherTypeLeavesTheTextAsPassed", {value(kBinary, "\x01\x02")}, true,
                     "as passed"},
        KeyValueCase{"ZeroSizeFails", {value(1, "")}, false, ""},
        KeyValueCase{"MissingValueFails",
                     {Entry{kHkeyLocalMachine, "Key", "Other", {1, "x"}}},
                     false,
                     ""},
        KeyValueCase{"MissingKeyFails", {}, false, ""},
        KeyValueCase{"OtherRootFails", {Entry{kHkeyCurrentUser, "Key", "Value", {1, "x"}}},
                     false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ToolCase {
  const char* name;
  std::vector<Entry> entries;
  std::set<std::string> files;
  std::optional<std::string> expectedTool;
  std::vector<std::string> expectedFileTests;
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class SystemInfoTool : public ::testing::TestWithParam<ToolCase> {};

TEST_P(SystemInfoTool, IsFoundThroughTheRegistry) {
  const ToolCase& c = GetParam();
  FakeRegistry registry(c.entries);
  std::vector<std::string> tested;
  const auto fileExists = [&](const std::string& path) {
    tested.push_back(path);
    return c.files.contains(path);
  };
  EXPECT_EQ(findSystemInfoTool(registry, fileExists), c.expectedTool);
  EXPECT_EQ(tested, c.expectedFileTests);
  EXPECT_TRUE(registry.allClosed());
}

Entry toolPath(std::string bytes, std::uint32_t type = 1) {
  return Entry{kHkeyLocalMachine, kToolKey, "PATH", {type, std::move(bytes)}};
}
Entry toolLocation(std::string bytes) {
  return Entry{kHkeyLocalMachine, kLocationKey, "MSINFO", {1, std::move(bytes)}};
}

// The program's registry on Linux: no tool, and no file is looked for.
TEST(SystemInfoTool, IsNeverFoundInTheEmptyRegistry) {
  EmptyRegistry registry;
  bool asked = false;
  const auto fileExists = [&](const std::string&) { return asked = true; };
  EXPECT_EQ(findSystemInfoTool(registry, fileExists), std::nullopt);
  EXPECT_FALSE(asked);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SystemInfoTool,
    ::testing::Values(
        ToolCase{"PathIsUsedWithoutAFileTest",
                 {toolPath("C:\\Info\\msinfo32.exe\0"s), toolLocation("C:\\Other\0"s)},
                 {},
                 "C:\\Info\\msinfo32.exe",
                 {}},
        ToolCase{"LocationWithTheFile",
                 {toolLocation("C:\\Program Files\\Info\0"s)},
                 {"C:\\Program Files\\Info\\MSINFO32.EXE"},
                 "C:\\Program Files\\Info\\MSINFO32.EXE",
                 {"C:\\Program Files\\Info\\MSINFO32.EXE"}},
        ToolCase{"LocationWithoutItsNul",
                 {toolLocation("C:\\Info")},
                 {"C:\\Info\\MSINFO32.EXE"},
                 "C:\\Info\\MSINFO32.EXE",
                 {"C:\\Info\\MSINFO32.EXE"}},
        ToolCase{"LocationWithoutTheFile",
                 {toolLocation("C:\\Info\0"s)},
                 {},
                 std::nullopt,
                 {"C:\\Info\\MSINFO32.EXE"}},
        ToolCase{"Neither", {}, {"C:\\Info\\MSINFO32.EXE"}, std::nullopt, {}},
        // An empty value ends the search; the location is not tried.
        ToolCase{"ZeroSizePath",
                 {toolPath(""), toolLocation("C:\\Info\0"s)},
                 {"C:\\Info\\MSINFO32.EXE"},
                 std::nullopt,
                 {}},
        ToolCase{"ZeroSizeLocation", {toolLocation("")}, {"\\MSINFO32.EXE"}, std::nullopt, {}},
        // Read, but nothing that can be started.
        ToolCase{"EmptyPathText",
                 {toolPath("\0"s), toolLocation("C:\\Info\0"s)},
                 {"C:\\Info\\MSINFO32.EXE"},
                 std::nullopt,
                 {}},
        ToolCase{"PathOfAnotherType",
                 {toolPath("\x01\0\0\0"s, kBinary)},
                 {},
                 std::nullopt,
                 {}},
        ToolCase{"PathUnderAnotherRoot",
                 {Entry{kHkeyCurrentUser, kToolKey, "PATH", {1, "C:\\Info\\msinfo32.exe"}}},
                 {},
                 std::nullopt,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SystemInfoToolTest, EmptyRegistryHasNoTool) {
  EmptyRegistry registry;
  std::string text = "as passed";
  EXPECT_FALSE(readRegistryValue(registry, kHkeyLocalMachine, kToolKey, "PATH", text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(findSystemInfoTool(registry, [](const std::string&) { return true; }),
            std::nullopt);
}

}  // namespace
}  // namespace netskim
