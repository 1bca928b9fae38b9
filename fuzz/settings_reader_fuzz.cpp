// Feeds arbitrary bytes to the settings reader: as profile text in memory, where a value or a
// section written into it must read back as written, and as a settings file read by CIni.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/cini.h"
#include "settings/profile_file.h"
#include "settings/profile_text.h"

namespace {

using namespace netskim;

void check(bool holds) {
  if (!holds) __builtin_trap();
}

std::string_view firstWritable(const std::vector<std::string_view>& names, std::string_view fallback) {
  for (const std::string_view name : names) {
    if (isWritableSectionName(name)) return name;
  }
  return fallback;
}

void readInMemory(std::string_view text) {
  const std::vector<std::string_view> sections = profileSectionNames(text);
  const std::string_view section = firstWritable(sections, "ProxySwitch");
  const std::vector<std::string> entries = profileSectionEntries(text, section);
  std::string_view key = "Value";
  if (!entries.empty()) {
    const std::string_view first = std::string_view(entries.front()).substr(0, entries.front().find('='));
    if (isWritableKey(first)) key = first;
  }
  (void)findProfileValue(text, section, key);

  // The list buffers, at a size the input picks.
  const std::vector<std::string_view> views(entries.begin(), entries.end());
  std::vector<char> buffer(text.size() % 64);
  const std::size_t count = copyNulSeparated(views, buffer);
  check(buffer.empty() || count <= buffer.size() - 1);

  // Writing changes what it should.
  const std::string withValue = withProfileValue(text, section, key, "written");
  check(findProfileValue(withValue, section, key) == std::string_view("written"));
  const std::vector<std::string_view> sectionsAfter = profileSectionNames(withValue);
  check(sectionsAfter.size() == sections.size() || sectionsAfter.size() == sections.size() + 1);

  const std::vector<std::pair<std::string_view, std::string_view>> replacement = {{"a", "1"},
                                                                                  {key, "2"}};
  const std::string withSection = withProfileSection(text, section, replacement);
  const std::vector<std::string> expected = {"a=1", std::string(key) + "=2"};
  check(profileSectionEntries(withSection, section) == expected);
}

// One file for the whole run, removed when the run ends.
struct FuzzFile {
  std::string path = "/tmp/netskim-settings-fuzz-" + std::to_string(::getpid()) + ".ini";
  ~FuzzFile() { std::remove(path.c_str()); }
};

void readAsFile(std::string_view text) {
  static const FuzzFile file;
  const std::string& path = file.path;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  CIni ini;
  ini.setFileName(path);
  std::string value;
  (void)ini.ReadValue("ProxySwitch", "Value", value);
  check(value.size() <= 254);
  std::vector<std::string> names;
  if (ini.Enum_SectionNames(names) && !names.empty()) {
    std::vector<std::string> keys, values;
    if (ini.ReadSection(names.front(), keys, values)) check(keys.size() == values.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readInMemory(text);
  readAsFile(text);
  return 0;
}
