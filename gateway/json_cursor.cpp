/*
 * Reads JSON text in place: one position moves forward over the text, checking the grammar as it
 * goes, and values are decoded only where they are asked for. A caller walks objects and lists
 * with enter, next and name, takes a value with read or passes it with skip, and ends with atEnd.
 * The skipping methods do the checking; textOf and numberOf rely on it and convert only spans
 * already accepted. The first error sticks: after it the walk goes no further, and fault tells
 * what went wrong and where.
 */
#include "gateway/json_cursor.h"

#include "common/utf8.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace netskim::gateway {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the four hex digits at `digits`; -1 when they are not four hex digits.
int unitOf(std::string_view digits) {
  if (digits.size() < 4) return -1;
  int unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = hexValue(digits[static_cast<std::size_t>(i)]);
    if (digit < 0) return -1;
    // "00e9" runs through 0, 0, 14 and 14 * 16 + 9 = 233, which is U+00E9.
    unit = unit * 16 + digit;
  }
  return unit;
}

// How many bytes `text` begins with that a text holds as they are: ASCII but the quote and
// the backslash. Eight at a time, as most of an answer is such bytes.
std::size_t plainBytes(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  // Not zero exactly when some byte of the word is zero. The XOR below turns each byte that equals
  // the character sought into zero, so one test covers eight bytes.
  const auto hasZeroByte = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighs; };
  std::size_t plain = 0;
  for (; plain + 8 <= text.size(); plain += 8) {
    std::uint64_t word;
    // Copied rather than read through a cast pointer, as the text may start at any alignment.
    std::memcpy(&word, text.data() + plain, 8);
    if ((word & kHighs) || hasZeroByte(word ^ (kOnes * '"')) ||
        hasZeroByte(word ^ (kOnes * '\\'))) {
      // The word test tells only that a special byte is among the eight; the loop below finds
      // which one it is.
      break;
    }
  }
  while (plain < text.size()) {
    const auto c = static_cast<unsigned char>(text[plain]);
    if (c >= 0x80 || c == '"' || c == '\\') break;
    ++plain;
  }
  return plain;
}

// The length of the UTF-8 character at the start of `bytes` (its first byte 0x80 or above),
// 0 when it is none: a stray or overlong form, a surrogate or beyond U+10FFFF.
std::size_t utf8Length(std::string_view bytes) {
  if (bytes.empty() || static_cast<unsigned char>(bytes[0]) < 0x80) return 0;
  return utf8SequenceLength(bytes);
}

}  // namespace

JsonCursor::JsonCursor(std::string_view text) : text_(text) {
  // A byte order mark is passed over, but offsets in fault() still count its three bytes.
  if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;
}

bool JsonCursor::fail(QJsonParseError::ParseError error) {
  // A later error is only a consequence of the first, so the first and its place are kept. The
  // result is false in either case, so that callers can return it directly.
  if (!failed()) {
    error_ = error;
    errorAt_ = at_;
  }
  return false;
}

std::string JsonCursor::fault() const {
  if (!failed()) return {};
  QJsonParseError error;
  error.error = error_;
  return error.errorString().toStdString() + " at offset " + std::to_string(errorAt_);
}

void JsonCursor::skipBlanks() {
  while (at_ < text_.size() && isBlank(text_[at_])) ++at_;
}

// Judges the next value by its first byte alone and leaves the cursor on that byte, past the
// blanks. A word or number may still prove malformed when it is read. Undefined stands for an
// earlier error, the end of the text and a byte that begins no value.
QJsonValue::Type JsonCursor::peek() {
  if (failed()) return QJsonValue::Undefined;
  skipBlanks();
  if (at_ == text_.size()) return QJsonValue::Undefined;
  switch (text_[at_]) {
    case '{': return QJsonValue::Object;
    case '[': return QJsonValue::Array;
    case '"': return QJsonValue::String;
    case 't': case 'f': return QJsonValue::Bool;
    case 'n': return QJsonValue::Null;
    case '-': case '.': return QJsonValue::Double;
    default: return isDigit(text_[at_]) ? QJsonValue::Double : QJsonValue::Undefined;
  }
}

bool JsonCursor::enter() {
  const QJsonValue::Type kind = peek();
  if (kind != QJsonValue::Object && kind != QJsonValue::Array) {
    return fail(QJsonParseError::IllegalValue);
  }
  if (levels_.size() >= kMaxDepth) return fail(QJsonParseError::DeepNesting);
  // The level remembers its closing character, by which next() also tells an object from a list,
  // and that no comma is due before its first entry.
  levels_.push_back({kind == QJsonValue::Object ? '}' : ']', true});
  ++at_;
  return true;
}

// True means that an entry lies ahead, and the caller must consume it (in an object the name, then
// the value) before calling again. False means the end of the level or an error, which failed()
// tells apart. At the end the level is dropped, so the following call goes on in the one around
// it.
bool JsonCursor::next() {
  if (failed() || levels_.empty()) return false;
  Level& level = levels_.back();
  if (level.first) {
    skipBlanks();
    if (at_ == text_.size()) {
      return fail(level.close == '}' ? QJsonParseError::UnterminatedObject
                                     : QJsonParseError::UnterminatedArray);
    }
    if (text_[at_] == level.close) {
      ++at_;
      levels_.pop_back();
      return false;
    }
    level.first = false;
    return true;
  }
  switch (stepAfterEntry(level.close)) {
    case Step::More: return true;
    case Step::End: levels_.pop_back(); return false;
    case Step::Failed: break;
  }
  return false;
}

// Shared by next() and skipValue(), so that a walked and a skipped container are held to the same
// grammar.
JsonCursor::Step JsonCursor::stepAfterEntry(char close) {
  const bool inObject = close == '}';
  skipBlanks();
  if (at_ == text_.size()) {
    fail(inObject ? QJsonParseError::UnterminatedObject : QJsonParseError::UnterminatedArray);
    return Step::Failed;
  }
  if (text_[at_] == close) {
    ++at_;
    return Step::End;
  }
  if (text_[at_] != ',') {
    fail(inObject ? QJsonParseError::UnterminatedObject : QJsonParseError::MissingValueSeparator);
    return Step::Failed;
  }
  ++at_;
  skipBlanks();
  // A comma must be followed by an entry: "[1,]" fails here at offset 3, the bracket.
  if (at_ < text_.size() && text_[at_] == close) {
    fail(QJsonParseError::MissingObject);
    return Step::Failed;
  }
  return Step::More;
}

// Gives the member's name and leaves the cursor behind the colon, even when the name is longer
// than `longest` bytes and comes back empty. The caller can therefore still skip the value of a
// member it does not know. An empty result also stands for an empty name or an error.
std::string JsonCursor::name(std::size_t longest) {
  if (failed()) return {};
  skipBlanks();
  if (at_ == text_.size() || text_[at_] != '"') {
    fail(QJsonParseError::UnterminatedObject);
    return {};
  }
  const std::size_t start = at_;
  if (!skipText()) return {};
  const std::string_view quoted = text_.substr(start, at_ - start);
  skipBlanks();
  if (at_ == text_.size() || text_[at_] != ':') {
    fail(QJsonParseError::MissingNameSeparator);
    return {};
  }
  ++at_;
  // An escaped character takes at most six bytes ("\u00e9").
  if (quoted.size() > 6 * longest + 2) return {};
  // A name of plain ASCII without escapes, as every member of an answer has, is its bytes.
  const std::string_view inner = quoted.substr(1, quoted.size() - 2);
  if (std::all_of(inner.begin(), inner.end(), [](char c) {
        return c != '\\' && static_cast<unsigned char>(c) < 0x80;
      })) {
    return inner.size() <= longest ? std::string(inner) : std::string();
  }
  std::string decoded = textOf(quoted).toStdString();
  return decoded.size() <= longest ? decoded : std::string();
}

// Gives the value's bytes as a view into the text, without the blanks before it. A value has at
// least one byte, so an empty view means an error.
std::string_view JsonCursor::skip() {
  if (failed()) return {};
  skipBlanks();
  const std::size_t start = at_;
  // The levels already entered count towards the nesting limit, just as they do in enter().
  if (!skipValue(static_cast<int>(levels_.size()))) return {};
  return text_.substr(start, at_ - start);
}

bool JsonCursor::skipValue(int depth) {
  skipBlanks();
  if (at_ == text_.size()) return fail(QJsonParseError::IllegalValue);
  const char first = text_[at_];
  if (first == '{' || first == '[') {
    // Each nested container is one more recursive call, so this limit also bounds the stack that a
    // hostile depth of brackets could take.
    if (depth >= kMaxDepth) return fail(QJsonParseError::DeepNesting);
    const bool inObject = first == '{';
    const char close = inObject ? '}' : ']';
    ++at_;
    skipBlanks();
    // The empty container is settled here, because stepAfterEntry() expects an entry to have gone
    // before.
    if (at_ < text_.size() && text_[at_] == close) {
      ++at_;
      return true;
    }
    while (true) {
      if (inObject) {
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != '"') {
          return fail(QJsonParseError::UnterminatedObject);
        }
        if (!skipText()) return false;
        skipBlanks();
        if (at_ == text_.size() || text_[at_] != ':') {
          return fail(QJsonParseError::MissingNameSeparator);
        }
        ++at_;
      }
      if (!skipValue(depth + 1)) return false;
      switch (stepAfterEntry(close)) {
        case Step::More: break;
        case Step::End: return true;
        case Step::Failed: return false;
      }
    }
  }
  switch (first) {
    case '"': return skipText();
    case 't': return skipWord("true");
    case 'f': return skipWord("false");
    case 'n': return skipWord("null");
    default: break;
  }
  if (first == '-' || first == '.' || isDigit(first)) return skipNumber();
  return fail(QJsonParseError::IllegalValue);
}

// Checks a text without decoding it. Once it has passed, its escapes are complete and both its
// quotes are there, which textOf() relies on when it reads ahead without checks of its own.
bool JsonCursor::skipText() {
  const std::size_t size = text_.size();
  ++at_;  // the opening quote
  while (at_ < size) {
    at_ += plainBytes(text_.substr(at_));
    if (at_ == size) break;
    const auto c = static_cast<unsigned char>(text_[at_]);
    if (c == '"') {
      ++at_;
      return true;
    }
    if (c == '\\') {
      ++at_;
      if (at_ == size) break;
      if (text_[at_] == 'u') {
        if (unitOf(text_.substr(at_ + 1)) < 0) return fail(QJsonParseError::IllegalEscapeSequence);
        // The "u" and its four digits.
        at_ += 5;
      } else {
        ++at_;  // "\n", or "\q" standing for "q" (a byte of any value, as one character)
      }
    } else {  // a byte beyond ASCII
      const std::size_t length = utf8Length(text_.substr(at_));
      if (length == 0) return fail(QJsonParseError::IllegalUTF8String);
      at_ += length;
    }
  }
  return fail(QJsonParseError::UnterminatedString);
}

bool JsonCursor::skipNumber() {
  const auto digits = [this] {
    const std::size_t from = at_;
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
    return at_ - from;
  };
  const auto atChar = [this](char c) { return at_ < text_.size() && text_[at_] == c; };
  const std::size_t start = at_;
  if (atChar('-')) ++at_;
  if (atChar('0') && at_ + 1 < text_.size() && isDigit(text_[at_ + 1])) {
    return fail(QJsonParseError::IllegalNumber);  // "01"
  }
  // Digits on both sides of the point count together, so ".5" and "5." pass with one digit each,
  // while "-" and "." alone have none and fail.
  std::size_t mantissa = digits();
  if (atChar('.')) {
    ++at_;
    mantissa += digits();
  }
  if (mantissa == 0) return fail(QJsonParseError::IllegalNumber);
  bool exponent = false;
  if (atChar('e') || atChar('E')) {
    ++at_;
    if (atChar('+') || atChar('-')) ++at_;
    if (digits() == 0) return fail(QJsonParseError::IllegalNumber);
    exponent = true;
  }
  // Beyond what a double holds, either way, is no number to Qt's reader; only an exponent or
  // hundreds of digits go so far.
  if (exponent || mantissa > 300) {
    // A double reaches from about 1e-308 to 1e308, so up to 300 digits without an exponent stay
    // within it and need no conversion here.
    double number = 0;
    if (std::from_chars(text_.data() + start, text_.data() + at_, number).ec ==
        std::errc::result_out_of_range) {
      return fail(QJsonParseError::IllegalNumber);
    }
  }
  return true;
}

bool JsonCursor::skipWord(std::string_view word) {
  // What follows the word is not looked at: in "[truex]" the word passes, and stepAfterEntry()
  // then fails on the "x" at offset 5.
  if (text_.substr(at_, word.size()) != word) return fail(QJsonParseError::IllegalValue);
  at_ += word.size();
  return true;
}

QString JsonCursor::textOf(std::string_view quoted) const {
  const std::string_view inner = quoted.substr(1, quoted.size() - 2);
  std::size_t escape = inner.find('\\');
  if (escape == std::string_view::npos) {
    return QString::fromUtf8(inner.data(), static_cast<qsizetype>(inner.size()));
  }
  // A text with escapes keeps a byte order mark at the start of each run as a character,
  // which fromUtf8 drops (as Qt's reader has it: a text without escapes loses a leading one).
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                     QStringConverter::Flag::ConvertInitialBom);
  const auto utf8 = [&decoder](std::string_view run) -> QString {
    return decoder.decode(QByteArrayView(run.data(), static_cast<qsizetype>(run.size())));
  };
  QString text;
  text.reserve(static_cast<qsizetype>(inner.size()));
  std::size_t from = 0;
  while (escape != std::string_view::npos) {
    text += utf8(inner.substr(from, escape - from));
    // There is a byte after the backslash, as skipText() accepts no text that ends within an
    // escape.
    const char what = inner[escape + 1];
    from = escape + 2;
    switch (what) {
      case 'b': text += QChar(u'\b'); break;
      case 'f': text += QChar(u'\f'); break;
      case 'n': text += QChar(u'\n'); break;
      case 'r': text += QChar(u'\r'); break;
      case 't': text += QChar(u'\t'); break;
      case 'u':
        // Each escape adds one UTF-16 unit, so the two halves of a surrogate pair, written as two
        // escapes, join into one character in the QString.
        text += QChar(static_cast<char16_t>(unitOf(inner.substr(escape + 2))));
        from = escape + 6;
        break;
      default:
        // The character itself: '"', '\\', '/' or any; a byte beyond ASCII as the character
        // of its value, as Qt's reader reads it.
        if (static_cast<unsigned char>(what) < 0x80) {
          from = escape + 1;
        } else {
          text += QChar(static_cast<char16_t>(static_cast<unsigned char>(what)));
        }
        break;
    }
    // The escaped character is read as text, so "\\\\" must not escape what follows it.
    escape = inner.find('\\', what == '\\' ? from + 1 : from);
  }
  text += utf8(inner.substr(from));
  return text;
}

QJsonValue JsonCursor::numberOf(std::string_view written) const {
  const char* first = written.data();
  const char* last = first + written.size();
  // Whole numbers are kept as 64-bit integers, since a double would round 9007199254740993 to
  // 9007199254740992. One that does not fit, such as 9223372036854775808, falls through to the
  // double below.
  if (written.find_first_of(".eE") == std::string_view::npos) {
    qint64 whole = 0;
    if (const auto [end, error] = std::from_chars(first, last, whole);
        error == std::errc() && end == last) {
      return QJsonValue(whole);
    }
  }
  double number = 0;
  std::from_chars(first, last, number);  // within range: skipNumber made sure
  return QJsonValue(number);
}

// Reads one value, lists down to `depth` levels with at most `maxEntries` entries each. An object,
// or a list below that depth, is checked but comes back empty, so that only its type shows. With
// maxEntries 2 and depth 1, [1,[2,3],{"a":4}] gives [1,[]]. Undefined means an error.
QJsonValue JsonCursor::read(int maxEntries, int depth) {
  const QJsonValue::Type kind = peek();
  // Taken after peek(), which has moved past the blanks, so the span begins at the value itself.
  const std::size_t start = at_;
  switch (kind) {
    case QJsonValue::String:
      if (!skipText()) return QJsonValue(QJsonValue::Undefined);
      return textOf(text_.substr(start, at_ - start));
    case QJsonValue::Double:
      if (!skipNumber()) return QJsonValue(QJsonValue::Undefined);
      return numberOf(text_.substr(start, at_ - start));
    case QJsonValue::Bool:
    case QJsonValue::Null: {
      const bool yes = text_[at_] == 't';
      if (!skipWord(kind == QJsonValue::Null ? "null" : yes ? "true" : "false")) break;
      return kind == QJsonValue::Null ? QJsonValue(QJsonValue::Null) : QJsonValue(yes);
    }
    case QJsonValue::Object:
      if (skip().empty()) break;
      return QJsonObject();
    case QJsonValue::Array: {
      if (depth <= 0) {
        if (skip().empty()) break;
        return QJsonArray();
      }
      QJsonArray list;
      // The result needs no test: if the nesting is too deep, next() returns false at once and
      // failed() below catches it.
      enter();
      while (next()) {
        if (list.size() < maxEntries) {
          list.append(read(maxEntries, depth - 1));
        } else {
          // Entries beyond the bound are still walked, both to check them and to reach the closing
          // bracket.
          skip();
        }
      }
      // An error within an entry also ends the loop, and the list gathered so far is dropped
      // rather than given as if it were whole.
      if (failed()) break;
      return list;
    }
    case QJsonValue::Undefined:
      if (!failed()) fail(QJsonParseError::IllegalValue);
      break;
  }
  return QJsonValue(QJsonValue::Undefined);
}

// To be called once the outermost value has been taken: only blanks may follow it, so "{} x" fails
// at offset 3.
bool JsonCursor::atEnd() {
  if (failed()) return false;
  skipBlanks();
  if (at_ < text_.size()) return fail(QJsonParseError::GarbageAtEnd);
  return true;
}

}  // namespace netskim::gateway
