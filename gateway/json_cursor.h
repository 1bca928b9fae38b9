#pragma once
// JSON text walked where it lies: each value is checked as it is passed over and nothing is
// built from it unless asked for, so that a document of any size is checked in one pass, in
// little more memory than its own bytes, and only the values wanted are read, each from its
// own bytes.
//
// What is well formed is what Qt's reader takes: blanks are space, tab, CR and LF, a byte
// order mark may come first, texts are UTF-8 (no overlong forms, no surrogates), a text may
// hold control characters as they are and an unknown escape ("\q") stands for the byte after
// the backslash (beyond ASCII, for the character of that value), a number may be written "1."
// or ".5" but not "01" nor beyond what a double holds, and values nest at most 1,024 deep. A
// fault is named as Qt's reader names it, at the offset where it was found
// (fuzz/json_cursor_fuzz holds the cursor to Qt's reader).
//
// The first fault stops the walk: every call after it does nothing and gives nothing.

#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace netskim::gateway {

class JsonCursor {
 public:
  static constexpr int kMaxDepth = 1024;

  explicit JsonCursor(std::string_view text);

  // The kind of the value that begins here, told by its first byte (a number is Double);
  // Undefined when none can begin here.
  QJsonValue::Type peek();
  // Steps into the object or list that begins here; false when none does.
  bool enter();
  // Moves to the next member or entry of the object or list stepped into last: true when
  // there is one (a member then reads its name first), false at its end, which it leaves.
  bool next();
  // The name of the member here, read past its ":". A name of more bytes than any the reader
  // asks for (`longest`) is not decoded and reads as empty.
  std::string name(std::size_t longest = 64);
  // Passes over the value here, checking it all; gives its bytes.
  std::string_view skip();
  // The value here as Qt reads it: a text, number, true, false or null; a list as its first
  // `maxEntries` entries, lists in it down to `depth` levels of lists (deeper ones as empty
  // lists); an object as an empty object, whatever it holds. The value is checked all.
  QJsonValue read(int maxEntries = 0, int depth = 1);
  // Whether only blanks follow; a fault of "garbage at the end of the document" otherwise.
  bool atEnd();

  bool failed() const { return error_ != QJsonParseError::NoError; }
  // "illegal value at offset 0", as Qt's reader words it; empty without a fault.
  std::string fault() const;

 private:
  struct Level {
    char close;  // '}' or ']'
    bool first;  // nothing of it read yet
  };

  // After a member or entry of the object or list that `close` ends: its end, passed over,
  // or a "," and the next one.
  enum class Step { More, End, Failed };
  Step stepAfterEntry(char close);

  bool fail(QJsonParseError::ParseError error);
  void skipBlanks();
  bool skipValue(int depth);
  bool skipText();
  bool skipNumber();
  bool skipWord(std::string_view word);
  // The text between the quotes of the text that was passed over last, decoded.
  QString textOf(std::string_view quoted) const;
  QJsonValue numberOf(std::string_view written) const;

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<Level> levels_;
  QJsonParseError::ParseError error_ = QJsonParseError::NoError;
  std::size_t errorAt_ = 0;
};

}  // namespace netskim::gateway
