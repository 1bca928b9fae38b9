#include "gateway/instance_answer.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>

#include "gateway/json_cursor.h"

namespace netskim::gateway {
namespace {

// 2^63, the first double above the long long range; every double below it converts safely.
constexpr double kBeyondLongLong = 9223372036854775808.0;

bool isControl(char16_t unit) { return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F); }

// The kind of a JSON value, as the log names it.
const char* kindOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Null: return "null";
    case QJsonValue::Bool: return "true or false";
    case QJsonValue::Double: return "a number";
    case QJsonValue::String: return "a text";
    case QJsonValue::Array: return "a list";
    case QJsonValue::Object: return "an object";
    case QJsonValue::Undefined: break;
  }
  return "missing";
}

// The first `maxBytes` of UTF-8 `text`, cut where a character begins, without blanks at the
// cut.
void cutAtCharacter(std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return;
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  text.erase(text.find_last_not_of(' ') + 1);
  text.shrink_to_fit();
}

// A text field; anything but a JSON string reads as empty. A longer text than `maxBytes` keeps
// its first `maxBytes` at most, up to where a character begins.
std::string textOf(const QJsonValue& value, std::size_t maxBytes = std::string::npos) {
  if (!value.isString()) return {};
  std::string text = plainText(value.toString());
  cutAtCharacter(text, maxBytes);
  return text;
}

// The inside of a JSON string written in printable ASCII without escapes, which reads as its
// own bytes; nothing for any other value (Qt's types read those). `bytes` is a whole value
// of an answer checked already.
std::optional<std::string_view> plainAscii(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.front() != '"') return std::nullopt;
  const std::string_view inner = bytes.substr(1, bytes.size() - 2);
  const bool plain = std::all_of(inner.begin(), inner.end(), [](char c) {
    const auto unit = static_cast<unsigned char>(c);
    return unit >= 0x20 && unit < 0x7F && unit != '\\';
  });
  if (!plain) return std::nullopt;
  return inner;
}

// The schemes an address may have: a result's own address may be an ftp one, a picture's not.
enum class Schemes { Web, WebAndFtp };

bool startsWithScheme(const QString& text, Schemes schemes, qsizetype& rest) {
  for (const QLatin1StringView scheme : {QLatin1StringView("http://"),
                                         QLatin1StringView("https://"),
                                         QLatin1StringView("ftp://")}) {
    if (scheme == QLatin1StringView("ftp://") && schemes != Schemes::WebAndFtp) break;
    if (text.startsWith(scheme)) {
      rest = scheme.size();
      return true;
    }
  }
  return false;
}

bool allowsScheme(const QString& scheme, Schemes schemes) {
  return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https") ||
         (schemes == Schemes::WebAndFtp && scheme == QLatin1StringView("ftp"));
}

// Whether `text` is an address QUrl would give back as it stands: its scheme in small letters,
// a host in small letters, and only characters an encoded address keeps.
bool isPlainAddress(const QString& text, Schemes schemes) {
  qsizetype rest = 0;
  if (!startsWithScheme(text, schemes, rest)) return false;
  bool inHost = true;
  qsizetype hostLength = 0;
  for (qsizetype i = rest; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c <= 0x20 || c >= 0x7F) return false;
    switch (c) {
      case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
      case '%': case '[': case ']': case '@':
        return false;
      default: break;
    }
    if (inHost) {
      if (c == '/' || c == '?' || c == '#') {
        inHost = false;
      } else if ((c >= 'A' && c <= 'Z') || c == ':') {
        return false;  // capitals and ports are QUrl's to write
      } else {
        ++hostLength;
      }
    }
  }
  return hostLength > 0;
}

// An address of one of `schemes` with a host, fully encoded (plain ASCII); empty otherwise. A
// scheme-relative one takes `instanceScheme`.
std::string addressOf(const QJsonValue& value, Schemes schemes, const QString& instanceScheme) {
  if (!value.isString()) return {};
  QString text = value.toString().trimmed();
  // Most addresses come written as they should be; QUrl is slow to say so.
  if (isPlainAddress(text, schemes)) return text.toStdString();
  if (text.startsWith(QLatin1StringView("//"))) text.prepend(instanceScheme + QLatin1Char(':'));
  const QUrl address(text, QUrl::TolerantMode);
  if (!address.isValid() || address.host().isEmpty()) return {};
  // QUrl keeps schemes in lower case.
  if (!allowsScheme(address.scheme(), schemes)) return {};
  return address.toEncoded().toStdString();
}

// A whole, non-negative number of bytes; nothing when negative, not finite or too large.
std::optional<long long> wholeBytes(const QJsonValue& value) {
  // Integers that fit are kept exactly by Qt; toInteger gives -1 for any other number.
  if (const qint64 exact = value.toInteger(-1); exact >= 0) return exact;
  const double number = value.toDouble();
  if (!std::isfinite(number) || number < 0 || number >= kBeyondLongLong) return std::nullopt;
  // round() of a double below 2^63 stays below 2^63: doubles that large are whole already.
  return static_cast<long long>(std::round(number));
}

std::string fileSizeField(const QJsonValue& value) {
  if (value.isString()) return plainText(value.toString());
  if (!value.isDouble()) return {};
  const std::optional<long long> bytes = wholeBytes(value);
  return bytes ? sizeText(*bytes) : std::string();
}

// A count such as a torrent's seeders: a whole number, or a text of digits as given.
std::string countField(const QJsonValue& value) {
  if (value.isString()) return textOf(value, 32);
  if (!value.isDouble()) return {};
  const std::optional<long long> count = wholeBytes(value);
  return count ? std::to_string(*count) : std::string();
}

// The texts of a list joined by ", ", or a text as it is.
std::string listText(const QJsonValue& value) {
  if (value.isString()) return textOf(value, 200);
  std::string joined;
  for (const QJsonValue& entry : value.toArray()) {
    const std::string text = textOf(entry, 40);
    if (text.empty()) continue;
    if (!joined.empty()) joined += ", ";
    joined += text;
    if (joined.size() > 200) break;
  }
  return joined;
}

// "unresponsive_engines": [["google", "timeout"], ...], each as "google (timeout)"; a bare text
// as it is.
std::vector<std::string> unresponsiveEngines(const QJsonValue& value) {
  std::vector<std::string> engines;
  for (const QJsonValue& entry : value.toArray()) {
    if (engines.size() == 50) break;
    std::string engine = textOf(entry.isArray() ? entry.toArray().at(0) : entry, 80);
    if (engine.empty()) continue;
    if (const std::string why = textOf(entry.toArray().at(1), 200); !why.empty()) {
      engine += " (" + why + ")";
    }
    engines.push_back(std::move(engine));
  }
  return engines;
}

std::optional<long long> resultCount(const QJsonValue& value) {
  if (!value.isDouble()) return std::nullopt;
  if (const qint64 exact = value.toInteger(-1); exact >= 0) {
    return exact > 0 ? std::optional<long long>(exact) : std::nullopt;
  }
  const double number = value.toDouble();
  if (!(number > 0)) return std::nullopt;
  if (number >= kBeyondLongLong) return LLONG_MAX;  // infinity too, should a parser give it
  const auto rounded = static_cast<long long>(std::round(number));
  return rounded > 0 ? std::optional<long long>(rounded) : std::nullopt;
}

ReadAnswer fault(AnswerFault kind, std::string detail) {
  ReadAnswer read;
  read.fault = kind;
  read.detail = std::move(detail);
  return read;
}

// The value written in `bytes` (checked already), lists read to their first `maxEntries`
// entries down to `depth` levels; missing when there are no bytes.
QJsonValue valueOf(std::string_view bytes, int maxEntries = 0, int depth = 1) {
  if (bytes.empty()) return QJsonValue(QJsonValue::Undefined);
  return JsonCursor(bytes).read(maxEntries, depth);
}

// The members of a result that are read; any other is passed over.
constexpr std::array<std::string_view, 22> kFieldNames = {
    "url", "title", "content", "img_src", "thumbnail_src", "thumbnail", "filesize", "size",
    "license_name", "version", "template", "filename", "mimetype", "time", "resolution",
    "img_format", "formats", "seed", "leech", "engines", "publishedDate", "pubdate"};

// One entry of the answer's list, its members found where they lie and read as asked for.
class ResultFields {
 public:
  // The entry at `cursor`, which moves past it: the members of an object are noted as they are
  // passed, so that the answer's walk reads each entry once; any other value has no field.
  // The cursor checks the entry as its skip() would, failing at the same place.
  explicit ResultFields(JsonCursor& cursor) {
    if (cursor.peek() != QJsonValue::Object) {
      cursor.skip();
      return;
    }
    cursor.enter();
    while (cursor.next()) {
      const std::string name = cursor.name(16);
      const std::string_view value = cursor.skip();
      // The last of a name given twice counts, as Qt's reader has it.
      const auto known = std::find(kFieldNames.begin(), kFieldNames.end(), name);
      if (known != kFieldNames.end()) values_[known - kFieldNames.begin()] = value;
    }
  }

  // The field `name` (one of kFieldNames), a list read to its first `maxEntries`.
  QJsonValue operator()(std::string_view name, int maxEntries = 0) const {
    return valueOf(bytes(name), maxEntries);
  }

  // The field `name` as it is written; empty when missing.
  std::string_view bytes(std::string_view name) const {
    const auto known = std::find(kFieldNames.begin(), kFieldNames.end(), name);
    return values_[static_cast<std::size_t>(known - kFieldNames.begin())];
  }

  // textOf() of the field `name`: a plain text is read from its bytes, with no Qt text made.
  std::string text(std::string_view name, std::size_t maxBytes = std::string::npos) const {
    const std::optional<std::string_view> plain = plainAscii(bytes(name));
    if (!plain) return textOf((*this)(name), maxBytes);
    // As plainText() and textOf() have it: without blanks at either end, cut to maxBytes.
    const std::size_t first = plain->find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    std::string text(plain->substr(first, plain->find_last_not_of(' ') - first + 1));
    cutAtCharacter(text, maxBytes);
    return text;
  }

  // addressOf() of the field `name`: an address written as it should be is taken as it is.
  std::string address(std::string_view name, Schemes schemes, const QString& scheme) const {
    if (const std::optional<std::string_view> plain = plainAscii(bytes(name))) {
      // The blanks trimmed() takes away, the only ones printable ASCII holds.
      const std::size_t first = plain->find_first_not_of(' ');
      const std::string_view trimmed =
          first == std::string_view::npos
              ? std::string_view()
              : plain->substr(first, plain->find_last_not_of(' ') - first + 1);
      const QString text = QString::fromLatin1(trimmed.data(), qsizetype(trimmed.size()));
      if (isPlainAddress(text, schemes)) return std::string(trimmed);
    }
    return addressOf((*this)(name), schemes, scheme);
  }

 private:
  std::array<std::string_view, kFieldNames.size()> values_;
};

// The result an entry of the list holds; nothing without a usable url.
std::optional<InstanceResult> resultOf(const ResultFields& field, const QString& scheme) {
  InstanceResult result;
  result.url = field.address("url", Schemes::WebAndFtp, scheme);
  if (result.url.empty()) return std::nullopt;
  result.title = field.text("title", InstanceResult::kMaxTitleBytes);
  result.content = field.text("content", InstanceResult::kMaxContentBytes);
  result.imageSource = field.address("img_src", Schemes::Web, scheme);
  result.thumbnailSource = field.address("thumbnail_src", Schemes::Web, scheme);
  if (result.thumbnailSource.empty()) {
    result.thumbnailSource = field.address("thumbnail", Schemes::Web, scheme);
  }
  result.fileSize = fileSizeField(field("filesize"));
  if (result.fileSize.empty()) result.fileSize = fileSizeField(field("size"));
  result.licence = field.text("license_name", 200);
  result.version = field.text("version", 100);
  // The fields of one kind of result are looked for in results of that kind, and in those
  // that do not say what kind they are.
  const std::optional<std::string_view> plainKind = plainAscii(field.bytes("template"));
  const QJsonValue kind = plainKind ? QJsonValue() : field("template");
  const auto mayBe = [&](std::string_view name) {
    if (plainKind) return *plainKind == name;
    return !kind.isString() || kind.toString() == QLatin1StringView(name);
  };
  if (mayBe("file.html")) {
    result.fileName = field.text("filename", InstanceResult::kMaxTitleBytes);
    result.mimeType = field.text("mimetype", 100);
    result.time = field.text("time", 100);
  }
  if (mayBe("images.html")) {
    result.resolution = field.text("resolution", 100);
    result.imageFormat = field.text("img_format", 100);
    // Enough entries for the 200 bytes listText keeps.
    result.formats = listText(field("formats", 64));
  }
  if (mayBe("torrent.html")) {
    result.seeders = countField(field("seed"));
    result.leechers = countField(field("leech"));
  }
  result.engines = listText(field("engines", 64));
  result.published = field.text("publishedDate", 100);
  if (result.published.empty()) result.published = field.text("pubdate", 100);
  return result;
}

// Where the members of the answer that are read lie in it.
struct AnswerParts {
  bool hasList = false;          // "results" is a list
  std::string_view notAList;     // else what "results" is, when given
  std::vector<ResultFields> entries;      // the list's first kMaxResults entries
  long long listed = 0;                   // the entries of the list
  std::string_view count;                 // "number_of_results"
  std::string_view engines;               // "unresponsive_engines"
  std::string_view failure;               // "error"
  std::string_view corrections;           // "corrections"
  std::string_view suggestions;           // "suggestions"
  std::string_view answers;               // "answers"
  std::string_view infoboxes;             // "infoboxes"
};

// Walks the whole answer, checking it, and notes where its parts lie; the fault when it is not
// a JSON object.
std::optional<ReadAnswer> findParts(std::string_view json, AnswerParts& parts) {
  JsonCursor cursor(json);
  if (cursor.peek() == QJsonValue::Array) {
    cursor.skip();
    if (cursor.atEnd()) return fault(AnswerFault::NotAnObject, "not a JSON object but a list");
  }
  cursor.enter();  // anything but an object fails here, and a list that is no JSON failed above
  while (cursor.next()) {
    const std::string name = cursor.name(32);
    if (name == "results" && cursor.peek() == QJsonValue::Array) {
      parts.hasList = true;
      parts.notAList = {};
      parts.entries.clear();
      parts.listed = 0;
      cursor.enter();
      while (cursor.next()) {
        if (parts.entries.size() < InstanceAnswer::kMaxResults) {
          parts.entries.emplace_back(cursor);
        } else {
          cursor.skip();
        }
        ++parts.listed;
      }
      continue;
    }
    const std::string_view value = cursor.skip();
    if (name == "results") {
      parts.hasList = false;
      parts.notAList = value;
      parts.entries.clear();
      parts.listed = 0;
    } else if (name == "number_of_results") {
      parts.count = value;
    } else if (name == "unresponsive_engines") {
      parts.engines = value;
    } else if (name == "error") {
      parts.failure = value;
    } else if (name == "corrections") {
      parts.corrections = value;
    } else if (name == "suggestions") {
      parts.suggestions = value;
    } else if (name == "answers") {
      parts.answers = value;
    } else if (name == "infoboxes") {
      parts.infoboxes = value;
    }
  }
  if (!cursor.atEnd()) return fault(AnswerFault::NotJson, "not JSON: " + cursor.fault());
  return std::nullopt;
}

// The first texts of a list such as "suggestions" that are not empty. An instance gives a
// handful; the rest of a longer list is passed over.
std::vector<std::string> noteTexts(std::string_view bytes) {
  std::vector<std::string> texts;
  for (const QJsonValue& entry : valueOf(bytes, 64).toArray()) {
    if (texts.size() == InstanceAnswer::kMaxNotes) break;
    std::string text = textOf(entry, InstanceAnswer::kMaxNoteBytes);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

// The members `names` of the object written in `bytes`, each its bytes; missing ones empty.
template <std::size_t N>
std::array<std::string_view, N> membersOf(std::string_view bytes,
                                          const std::array<std::string_view, N>& names) {
  std::array<std::string_view, N> values;
  JsonCursor cursor(bytes);
  if (cursor.peek() != QJsonValue::Object || !cursor.enter()) return values;
  while (cursor.next()) {
    const std::string name = cursor.name(16);
    const std::string_view value = cursor.skip();
    const auto known = std::find(names.begin(), names.end(), name);
    if (known != names.end()) values[static_cast<std::size_t>(known - names.begin())] = value;
  }
  return values;
}

// The first entry of the list written in `bytes`; empty when there is none.
std::string_view firstEntry(std::string_view bytes) {
  JsonCursor cursor(bytes);
  if (cursor.peek() != QJsonValue::Array || !cursor.enter() || !cursor.next()) return {};
  return cursor.skip();
}

// The instance's own answer, in one line, and its address.
void readAnswerLine(const AnswerParts& parts, const QString& scheme, InstanceAnswer& answer) {
  constexpr std::size_t kMost = InstanceAnswer::kMaxAnswerBytes;
  if (const std::string_view first = firstEntry(parts.answers); !first.empty()) {
    // A text in older instances; an object with its "answer" and "url" in newer ones.
    const QJsonValue text = valueOf(first);
    if (text.isString()) {
      answer.answer = textOf(text, kMost);
      return;
    }
    const auto [said, url] = membersOf<2>(first, {"answer", "url"});
    answer.answer = textOf(valueOf(said), kMost);
    if (!answer.answer.empty()) {
      answer.answerLink = addressOf(valueOf(url), Schemes::Web, scheme);
      return;
    }
  }
  const std::string_view box = firstEntry(parts.infoboxes);
  if (box.empty()) return;
  const auto [title, content, id, urls] =
      membersOf<4>(box, {"infobox", "content", "id", "urls"});
  std::string line = textOf(valueOf(title), kMost);
  const std::string lines = textOf(valueOf(content), kMost);
  if (!lines.empty()) line += line.empty() ? lines : ": " + lines;
  cutAtCharacter(line, kMost);
  if (line.empty()) return;
  answer.answer = std::move(line);
  answer.answerLink = addressOf(valueOf(id), Schemes::Web, scheme);
  if (answer.answerLink.empty()) {
    const std::string_view link = membersOf<1>(firstEntry(urls), {"url"})[0];
    answer.answerLink = addressOf(valueOf(link), Schemes::Web, scheme);
  }
}

// The answer's link, unless it is longer than any the tab is told: a cut one leads nowhere.
void boundLink(InstanceAnswer& answer) {
  if (answer.answerLink.size() > InstanceAnswer::kMaxLinkBytes) answer.answerLink.clear();
}

}  // namespace

std::string plainText(const QString& text) {
  // Most texts hold no control character and nothing that composes (nothing composes below
  // U+0300) or is a surrogate: they are written out as they are.
  const bool asItIs = std::none_of(text.begin(), text.end(), [](QChar c) {
    const char16_t unit = c.unicode();
    return unit >= 0x300 || isControl(unit);
  });
  std::string utf8;
  if (asItIs) {
    utf8 = text.toStdString();
  } else {
    QString plain = text.normalized(QString::NormalizationForm_C);
    const qsizetype length = plain.size();
    for (qsizetype i = 0; i < length; ++i) {
      const char16_t unit = plain.at(i).unicode();
      if (isControl(unit)) {
        plain[i] = QLatin1Char(' ');
      } else if (QChar::isHighSurrogate(unit) && i + 1 < length &&
                 QChar::isLowSurrogate(plain.at(i + 1).unicode())) {
        ++i;  // one character beyond the BMP
      } else if (QChar::isSurrogate(unit)) {
        plain[i] = QChar(QChar::ReplacementCharacter);
      }
    }
    utf8 = plain.toStdString();
  }
  const std::size_t first = utf8.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  utf8.erase(utf8.find_last_not_of(' ') + 1);
  utf8.erase(0, first);
  return utf8;
}

std::string sizeText(long long bytes) {
  if (bytes < 1024) return std::to_string(bytes < 0 ? 0 : bytes) + " B";
  static constexpr const char* kUnits[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
  double value = static_cast<double>(bytes) / 1024.0;
  std::size_t unit = 0;
  // "1024.0 KB" is written "1.0 MB".
  while (unit + 1 < std::size(kUnits) && std::round(value * 10.0) >= 10240.0) {
    value /= 1024.0;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", value, kUnits[unit]);
  return text;
}

std::size_t heldBytes(const InstanceResult& result) {
  std::size_t bytes = sizeof(InstanceResult) + 96;
  for (const std::string* text :
       {&result.url, &result.title, &result.content, &result.imageSource, &result.thumbnailSource,
        &result.fileSize, &result.licence, &result.version, &result.fileName, &result.mimeType,
        &result.time, &result.resolution, &result.imageFormat, &result.formats, &result.seeders,
        &result.leechers, &result.engines, &result.published}) {
    bytes += text->capacity();
  }
  return bytes;
}

ReadAnswer readInstanceAnswer(std::string_view json, std::string_view instanceScheme) {
  AnswerParts parts;
  if (std::optional<ReadAnswer> failed = findParts(json, parts)) return std::move(*failed);
  if (!parts.hasList) {
    // A newer instance says so when it failed.
    if (!parts.failure.empty()) {
      const QJsonValue failure = valueOf(parts.failure);
      std::string what = failure.isString() ? textOf(failure, 300) : std::string(kindOf(failure));
      return fault(AnswerFault::InstanceError, "the search instance reported an error: " + what);
    }
    if (parts.notAList.empty()) {
      return fault(AnswerFault::NoResultList, "no \"results\" in the answer");
    }
    return fault(AnswerFault::NoResultList,
                 std::string("\"results\" is ") + kindOf(valueOf(parts.notAList)) +
                     ", not a list");
  }

  const QString scheme = instanceScheme == "http" ? QStringLiteral("http")
                                                  : QStringLiteral("https");
  ReadAnswer read;
  InstanceAnswer& answer = read.answer;
  answer.numberOfResults = resultCount(valueOf(parts.count));
  // An engine's entry is a list of its name and why.
  answer.unresponsiveEngines = unresponsiveEngines(valueOf(parts.engines, 50, 2));
  answer.corrections = noteTexts(parts.corrections);
  answer.suggestions = noteTexts(parts.suggestions);
  readAnswerLine(parts, scheme, answer);
  boundLink(answer);
  answer.results.reserve(parts.entries.size());
  std::size_t entriesRead = 0;
  for (; entriesRead < parts.entries.size(); ++entriesRead) {
    std::optional<InstanceResult> result = resultOf(parts.entries[entriesRead], scheme);
    if (!result) {
      ++answer.withoutAddress;
      continue;
    }
    const std::size_t bytes = heldBytes(*result);
    if (answer.bytes + bytes > InstanceAnswer::kMaxBytes) break;
    answer.bytes += bytes;
    answer.results.push_back(std::move(*result));
  }
  answer.unread = parts.listed - static_cast<long long>(entriesRead);
  return read;
}

QUrl instanceSearchUrl(const QUrl& instance, std::string_view words, int pageNumber,
                       std::string_view category) {
  const QString scheme = instance.scheme();
  if (!instance.isValid() || instance.host().isEmpty() ||
      (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))) {
    return QUrl();
  }
  QUrl search = instance.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
  QString path = instance.path(QUrl::FullyEncoded);
  while (path.endsWith(QLatin1Char('/'))) path.chop(1);
  search.setPath(path + QLatin1StringView("/search"), QUrl::TolerantMode);

  // The words' bytes as they came, whatever they hold.
  const QByteArray encodedWords =
      QByteArray(words.data(), static_cast<qsizetype>(words.size())).toPercentEncoding();
  const QByteArray encodedCategory =
      category.empty()
          ? QByteArray("general")
          : QByteArray(category.data(), static_cast<qsizetype>(category.size()))
                .toPercentEncoding();
  const QByteArray query = "q=" + encodedWords + "&format=json&pageno=" +
                           QByteArray::number(pageNumber < 1 ? 1 : pageNumber) +
                           "&categories=" + encodedCategory;
  // Strict: the query is fully encoded already and must reach the instance as it is written.
  search.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  return search;
}

}  // namespace netskim::gateway
