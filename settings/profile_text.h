#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The profile (INI) format on text in memory: reading values, entries and section names, and
// editing one value or one section while every other byte of the text stays as it was.
//
// How a line reads:
// - Lines end at "\n"; a "\r" before it belongs to the line break. A NUL byte ends the line's
//   text: what follows it on that line is ignored (readers hand out NUL-terminated texts).
// - Blanks (space, tab, CR, VT, FF) around the line, around a key and around a value do not
//   count. A value runs to the end of its line; quotes are kept as they are.
// - "[" name "]" opens a section; the name is what stands between "[" and the first "]",
//   without outer blanks; text after the "]" is ignored. A "[" without "]" is an ordinary line.
// - A line starting with ";" is a comment. A line with "=" holds a key (the text before the
//   first "=") and its value (the text after it). Any other non-blank line is a bare entry.
// - Section and key names match without regard to ASCII letter case; the first section of a
//   name, and the first key of a name in it, are the ones read and written.
// - Lines before the first section belong to no section; a section with the empty name ("[]")
//   and a key with the empty name ("=x") can be neither addressed nor listed.
namespace netskim {

enum class ProfileLineKind { Blank, Comment, Section, Entry, Bare };

struct ProfileLine {
  ProfileLineKind kind = ProfileLineKind::Blank;
  std::string_view name;   // the section name, the key, or the bare entry's text
  std::string_view value;  // the value of an Entry
  std::size_t begin = 0;       // offset of the line's first byte
  std::size_t contentEnd = 0;  // offset of its line break ("\r\n" or "\n"), or the text's end
  std::size_t end = 0;         // offset just past its line break
};

std::vector<ProfileLine> parseProfileLines(std::string_view text);

// The value of the key in the section, or nothing when either is absent.
std::optional<std::string_view> findProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// The entries of the section in file order: "key=value" for keys, the text of bare entries;
// comments and blank lines are left out. Empty when the section is absent.
std::vector<std::string> profileSectionEntries(std::string_view text, std::string_view section);

// Every section name in file order, a name as often as its section appears.
std::vector<std::string_view> profileSectionNames(std::string_view text);

// What may be written: names and values that read back as written (after outer blanks are
// dropped) and cannot break the line structure.
bool isWritableSectionName(std::string_view section);
bool isWritableKey(std::string_view key);
bool isWritableValue(std::string_view value);

// The text with the key's value set: an existing key line is replaced (keeping the key's
// spelling and the line break), a new key goes after the section's last entry, a new section
// goes at the end. The arguments must be writable.
std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

// The text with the section's entries (key and bare lines) replaced by the given keys and
// values, in order, where its first entry stood; its comments and blank lines stay. A missing
// section is added at the end unless there is nothing to write. The arguments must be writable.
std::string withProfileSection(std::string_view text, std::string_view section,
                               const std::vector<std::pair<std::string_view, std::string_view>>& entries);

// Outer blanks removed, as the format reads names and values.
std::string_view trimProfileBlanks(std::string_view text);

}  // namespace netskim
