#include "search/find_replace.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace netskim {

std::string replaceFirst(std::string_view text, std::string_view what, std::string_view with) {
  const size_t at = text.find(what);
  if (at == std::string_view::npos || text.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size() - what.size() + with.size());
  result.append(text.substr(0, at));
  result.append(with);
  result.append(text.substr(at + what.size()));
  return result;
}

std::string replaceAll(std::string_view text, std::string_view what, std::string_view with) {
  if (what.empty()) return std::string(text);
  std::string result;
  result.reserve(text.size());
  size_t from = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, from)) {
    result.append(text.substr(from, at - from));
    result.append(with);
    from = at + what.size();
  }
  result.append(text.substr(from));
  return result;
}

namespace {

// Where `search` (not empty) first occurs in `text`, or npos. It does what
// std::string_view::find does, memchr for the first character and then a compare of the
// rest, but compares the rest in a plain loop: the search texts here are a few characters
// long, and a memcmp call for every candidate costs more than the compare itself.
size_t findIn(std::string_view text, std::string_view search) {
  const size_t m = search.size();
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* from = begin; static_cast<size_t>(end - from) >= m;) {
    const size_t candidates = static_cast<size_t>(end - from) - m + 1;
    const char* at = static_cast<const char*>(std::memchr(from, search[0], candidates));
    if (!at) break;
    size_t i = 1;
    while (i < m && at[i] == search[i]) ++i;
    if (i == m) return static_cast<size_t>(at - begin);
    from = at + 1;
  }
  return std::string_view::npos;
}

// What is looked for, and what goes in its place.
struct Rule {
  std::string_view search;
  std::string_view replacement;
};

// Where an occurrence could begin after a replacement at offset `spot` of the working text:
// everything before the spot held no occurrence and is unchanged, so only the last m - 1
// characters before it can begin one.
size_t lookBackFrom(size_t spot, size_t m) { return spot >= m - 1 ? spot - (m - 1) : 0; }

// True when `search` begins at offset `start` of `settled` followed by `rest`.
bool occursAt(std::string_view settled, size_t start, std::string_view rest,
              std::string_view search) {
  if (settled.size() - start + rest.size() < search.size()) return false;
  for (size_t i = 0; i < search.size(); ++i) {
    const size_t p = start + i;
    const char ch = p < settled.size() ? settled[p] : rest[p - settled.size()];
    if (ch != search[i]) return false;
  }
  return true;
}

// The settled text is the first `written` bytes of a buffer that always has room for it and
// the unread rest of the source together. Taking out or replacing occurrences moves bytes
// from the rest to the settled text, so the common path copies without checking for room;
// only putting in a replacement longer than the search text can need more.
struct Progress {
  size_t written;
  std::string_view rest;
};

// Puts rule.replacement where an occurrence was just taken out (at the end of the settled
// text, with `rest` unread after it), then replaces, again and again, the first occurrence
// that now begins from the spot's look-back on (it may run on into `rest`) until none does.
// Kept out of line: most removals bring nothing together, and the loop in
// replaceInOnePass stays small enough to keep what it needs in registers.
[[gnu::noinline]] Progress replaceAt(std::string& buffer, Progress progress, const Rule& rule) {
  const std::string_view search = rule.search;
  const std::string_view replacement = rule.replacement;
  const size_t m = search.size();
  size_t& written = progress.written;
  std::string_view& rest = progress.rest;
  const auto makeRoom = [&] {
    const size_t needed = written + replacement.size() + rest.size();
    if (buffer.size() < needed) buffer.resize(std::max(needed, 2 * buffer.size()));
  };

  makeRoom();
  size_t start = lookBackFrom(written, m);
  replacement.copy(buffer.data() + written, replacement.size());
  written += replacement.size();
  while (start < written) {
    if (buffer[start] != search[0] ||
        !occursAt(std::string_view(buffer.data(), written), start, rest, search)) {
      ++start;
      continue;
    }
    makeRoom();
    const size_t inSettled = written - start;
    if (inSettled >= m) {
      // Wholly in the settled text: the bytes after it move to fit the replacement.
      char* const at = buffer.data() + start;
      std::memmove(at + replacement.size(), at + m, inSettled - m);
      replacement.copy(at, replacement.size());
      written = written - m + replacement.size();
    } else {
      rest.remove_prefix(m - inSettled);
      replacement.copy(buffer.data() + start, replacement.size());
      written = start + replacement.size();
    }
    start = lookBackFrom(start, m);
  }
  return progress;
}

// The repeated first-replacement simulated in one forward pass, for a search text that is not
// empty and a replacement that does not hold it. The working text is always the settled text
// followed by `rest`, the unread part of the source, and its first occurrence is replaced
// each time, as one pass of replaceFirst would.
//
// After a replacement, the next first occurrence either begins in the short stretch at the
// end of the settled text (the m - 1 characters before the spot, then the replacement: the
// "<" and "b>" around a removed "<b>"), or lies wholly in `rest`, where the search goes on.
// Most replacements bring nothing together, so the loop is kept to what a plain
// find-and-copy pass does. Finding one occurrence after another is a chain of dependent
// steps, and anything added to it (a value kept on the stack for want of registers, say)
// shows in the time.
std::string replaceInOnePass(std::string_view source, std::string_view search,
                             std::string_view replacement) {
  const Rule rule{search, replacement};
  const size_t m = search.size();
  // Whether the occurrence just taken out needs the slow path, by the character after it.
  // A replacement always does: it has to be put in. After a removal, an occurrence brought
  // together has its first part at the end of the settled text and goes on with the first
  // character of `rest`, which is then one of search[1..]; any other character rules it out.
  // (The end of the text takes the slow path too; it is reached at most once.) This is one
  // lookup and no flag for removal against replacement: the loop is short of registers.
  std::array<bool, 256> needsSlowPath{};
  if (!replacement.empty()) needsSlowPath.fill(true);
  for (const char ch : search.substr(1)) needsSlowPath[static_cast<unsigned char>(ch)] = true;

  // Writing straight into a buffer sized ahead: std::string::append checks for room and
  // stores the length and a terminator on every call, which costs more than the zero fill.
  std::string buffer(source.size(), '\0');
  char* out = buffer.data();  // the end of the settled text
  std::string_view rest = source;
  for (;;) {
    const size_t at = findIn(rest, search);
    if (at == std::string_view::npos) break;
    std::memcpy(out, rest.data(), at);
    out += at;
    rest.remove_prefix(at + m);
    if (!rest.empty() && !needsSlowPath[static_cast<unsigned char>(rest[0])]) continue;
    const size_t written = static_cast<size_t>(out - buffer.data());
    const Progress progress = replaceAt(buffer, {written, rest}, rule);
    out = buffer.data() + progress.written;
    rest = progress.rest;
  }
  rest.copy(out, rest.size());
  buffer.resize(static_cast<size_t>(out - buffer.data()) + rest.size());
  return buffer;
}

}  // namespace

std::string replaceUntilSettled(std::string_view text, std::string_view what,
                                std::string_view with) {
  if (what.empty()) return {};
  if (with.find(what) != std::string_view::npos) return replaceAll(text, what, with);
  return replaceInOnePass(text, what, with);
}

}  // namespace netskim
