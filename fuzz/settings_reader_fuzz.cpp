// Feeds arbitrary bytes to the settings reader: as profile text in memory, where a value or a
// section written into it must read back as written, and as a settings file read by
// SettingsFile. The proxy port that a stored port text gives is checked against
// settings/proxy_port.h.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/profile_file.h"
#include "settings/profile_text.h"
#include "settings/proxy_port.h"
#include "settings/settings_file.h"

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

// The port as proxy_port.h gives it: the leading number (after blanks, an optional sign, an
// optional decimal part) rounded half away from zero; 0 for no number or no port 1..65535.
std::uint16_t expectedPort(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string_view::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const std::size_t wholeStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  std::string_view whole = text.substr(wholeStart, i - wholeStart);
  const bool anyWhole = !whole.empty();
  bool anyDecimal = false;
  bool halfOrMore = false;
  if (i + 1 < text.size() && text[i] == '.' && text[i + 1] >= '0' && text[i + 1] <= '9') {
    anyDecimal = true;
    halfOrMore = text[i + 1] >= '5';
  }
  if (!anyWhole && !anyDecimal) return 0;
  while (whole.starts_with('0')) whole.remove_prefix(1);
  if (whole.size() > 5) return 0;
  unsigned long rounded = (whole.empty() ? 0 : std::stoul(std::string(whole))) + (halfOrMore ? 1 : 0);
  if (negative || rounded < 1 || rounded > 65535) return 0;
  return static_cast<std::uint16_t>(rounded);
}

void checkPort(std::string_view text) {
  check(proxyPortFromText(text) == expectedPort(text));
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

  // The proxy port, as start-up reads it from the file, and from the raw text.
  if (const std::optional<std::string_view> port = findProfileValue(text, "ProxyPort", "Value"))
    checkPort(*port);
  checkPort(text);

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
  static const FuzzFile fuzzFile;
  const std::string& path = fuzzFile.path;
  {
    // A new file each time rather than the old one cut to nothing: a file system that flushes
    // a truncated file on close (ext4) would otherwise write to the disk on every input.
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const SettingsFile file(path);
  const std::string value = file.readValue("ProxySwitch", "Value").value.value_or("");
  check(value.size() <= 254);
  // With more room, the same value, cut later: the short read is the long one's start.
  const std::string longer = file.readValue("ProxySwitch", "Value", 2001).value.value_or("");
  check(longer.size() <= 2001 && longer.substr(0, 254) == value);
  const SettingsRead<std::vector<std::string>> names = file.sectionNames();
  if (names.value && !names.value->empty()) {
    // An entry is split at its first "=".
    const auto entries = file.readSection(names.value->front());
    if (entries.value) {
      for (const SettingsEntry& entry : *entries.value)
        check(entry.key.find('=') == std::string::npos);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  readInMemory(text);
  readAsFile(text);
  return 0;
}
