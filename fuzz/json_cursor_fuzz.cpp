// Feeds arbitrary bytes to the JSON cursor and to Qt's reader: a document one of them takes as
// an object or a list, the other takes too, and the cursor reads it as the same value (its
// objects as empty ones, as the cursor reads objects only member by member).
#include "gateway/json_cursor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Whether the cursor's `read` is Qt's `value`: the same entry by entry (QJsonArray's own
// comparison tells a whole number written with a fraction from one without), objects empty.
bool same(const QJsonValue& read, const QJsonValue& value) {
  if (value.isObject()) return read.isObject() && read.toObject().isEmpty();
  if (!value.isArray()) return read == value;
  if (!read.isArray()) return false;
  const QJsonArray readList = read.toArray();
  const QJsonArray list = value.toArray();
  if (readList.size() != list.size()) return false;
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (!same(readList.at(i), list.at(i))) return false;
  }
  return true;
}

[[noreturn]] void mismatch(const char* what, const std::string& fault) {
  std::fprintf(stderr, "json_cursor_fuzz: %s (%s)\n", what, fault.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray::fromRawData(text.data(), static_cast<qsizetype>(size)), &error);
  const bool qtTakes = error.error == QJsonParseError::NoError;

  netskim::gateway::JsonCursor cursor(text);
  const QJsonValue::Type kind = cursor.peek();
  const bool container = kind == QJsonValue::Object || kind == QJsonValue::Array;
  const QJsonValue value = cursor.read(1 << 30, 1 << 30);
  const bool cursorTakes = cursor.atEnd() && container;
  if (qtTakes != cursorTakes) {
    mismatch(qtTakes ? "Qt takes what the cursor does not" : "the cursor takes what Qt does not",
             cursor.fault());
  }
  if (!qtTakes) return 0;
  const QJsonValue expected =
      document.isArray() ? QJsonValue(document.array()) : QJsonValue(QJsonObject());
  if (!same(value, expected)) mismatch("the cursor reads another value than Qt", "");
  return 0;
}
