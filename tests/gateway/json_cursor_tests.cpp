// JSON walked where it lies: values read as Qt's reader reads them, lists cut where asked,
// members found by name, and every fault named as Qt's reader names it.
#include "gateway/json_cursor.h"
#include "test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <string>

using netskim::gateway::JsonCursor;

namespace {

// The view borrows: `bytes` has to stay alive and unchanged while a cursor walks it. The length is
// passed along, so a NUL inside the text does not end it.
std::string_view view(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The value `json` holds as Qt's reader reads it.
QJsonValue qtValue(const QByteArray& json) {
  // The brackets make a lone number, text or word the element of an array, which Qt's reader
  // accepts at the top of a document. A row that Qt cannot read ends the whole program, since it
  // leaves nothing to compare with.
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
  if (error.error != QJsonParseError::NoError) qFatal("not JSON: %s", json.constData());
  return document.array().at(0);
}

// A QJsonDocument holds an array or an object, never a bare value, so both sides of a comparison
// are written inside the same brackets.
QByteArray written(const QJsonValue& value) {
  return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
}

}  // namespace

// Each test lays a cursor over bytes it keeps, consumes one top-level value through read(), skip()
// or a walk with enter() and next(), and then asks atEnd(), which fails if the value was faulty or
// anything but blanks follows it. Qt Test runs a slot once for each row of the slot named alike
// with `_data`.
class JsonCursorTest : public QObject {
  Q_OBJECT

 private slots:
  void readsValuesAsQtDoes_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("maxEntries");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QByteArray>("expected");  // as Qt reads it; empty: `json` itself
    QTest::newRow("escapes")
        << QByteArray("\"a\\\"b\\\\c\\/d\\u00e9\\ud83d\\ude00\\q\\n\\t\"") << 0 << 1
        << QByteArray();
    QTest::newRow("an escaped byte beyond ASCII") << QByteArray("\"a\\\xc3\"") << 0 << 1
                                                  << QByteArray();
    // The literal is split after \xbf because C++ would otherwise take the `a` as one more hex
    // digit.
    QTest::newRow("byte order marks in a text")
        << QByteArray("[\"\xef\xbb\xbf" "a\", \"\\n\xef\xbb\xbf\xef\xbb\xbf\"]") << 2 << 1
        << QByteArray();
    QTest::newRow("a lone surrogate") << QByteArray("\"x\\ud800y\"") << 0 << 1 << QByteArray();
    QTest::newRow("UTF-8 as it is") << QByteArray("\"K\xc3\xb6ln \xf0\x9f\x98\x80\"") << 0 << 1
                                    << QByteArray();
    QTest::newRow("a control character as it is") << QByteArray("\"a\tb\"") << 0 << 1
                                                  << QByteArray();
    QTest::newRow("a whole number") << QByteArray("1234567890123") << 0 << 1 << QByteArray();
    QTest::newRow("minus zero") << QByteArray("-0") << 0 << 1 << QByteArray();
    // This is 2^63, one more than a qint64 holds, so the value has to become a double.
    QTest::newRow("beyond the whole numbers") << QByteArray("9223372036854775808") << 0 << 1
                                              << QByteArray();
    QTest::newRow("a fraction") << QByteArray("-1.5e3") << 0 << 1 << QByteArray();
    QTest::newRow("a trailing point") << QByteArray("1.") << 0 << 1 << QByteArray();
    QTest::newRow("a leading point") << QByteArray(".5") << 0 << 1 << QByteArray();
    QTest::newRow("true") << QByteArray("true") << 0 << 1 << QByteArray();
    QTest::newRow("null") << QByteArray(" null ") << 0 << 1 << QByteArray();
    QTest::newRow("a list") << QByteArray("[1, \"a\", [2]]") << 5 << 2 << QByteArray();
    // Two entries are kept at each level: the inner list loses 4, the outer one 5 and 6. What is
    // cut must still be walked over, or atEnd() would fail.
    QTest::newRow("a list cut") << QByteArray("[1, [2, 3, 4], 5, 6]") << 2 << 2
                                << QByteArray("[1, [2, 3]]");
    // The outer list is level 1, the one holding 2 is level 2, and [3] would be level 3, so it
    // keeps its place as an empty list.
    QTest::newRow("lists too deep") << QByteArray("[1, [2, [3]]]") << 5 << 2
                                    << QByteArray("[1, [2, []]]");
    QTest::newRow("an object") << QByteArray("{\"a\": [1, 2]}") << 5 << 2 << QByteArray("{}");
  }
  void readsValuesAsQtDoes() {
    QFETCH(QByteArray, json);
    QFETCH(int, maxEntries);
    QFETCH(int, depth);
    QFETCH(QByteArray, expected);
    JsonCursor cursor(view(json));
    const QJsonValue value = cursor.read(maxEntries, depth);
    QVERIFY2(cursor.atEnd(), cursor.fault().c_str());
    // As JSON text: QJsonArray's own comparison tells apart lists of equal values that it
    // happens to store in other forms.
    QCOMPARE(written(value), written(qtValue(expected.isEmpty() ? json : expected)));
  }

  // Members are found by name, an escaped one too; a name longer than asked for reads as empty.
  void walksAnObject() {
    const QByteArray json = "{\"res\\u0075lts\": [{\"a\": 1}, 2], \"a-long-name\": {}, \"n\": 3}";
    JsonCursor cursor(view(json));
    QVERIFY(cursor.enter());
    QStringList seen;
    // One cursor serves both loops: the inner next() returns false at the end of the list, and the
    // outer one goes on behind it. Each value is consumed, by a walk or by skip(), before next()
    // is called again.
    while (cursor.next()) {
      const std::string name = cursor.name(8);
      if (name == "results") {
        QCOMPARE(cursor.peek(), QJsonValue::Array);
        QVERIFY(cursor.enter());
        while (cursor.next()) seen << QString::fromUtf8(cursor.skip());
      } else {
        seen << QString::fromStdString(name) + "=" + QString::fromUtf8(cursor.skip());
      }
    }
    QVERIFY2(cursor.atEnd(), cursor.fault().c_str());
    // skip() hands back the value's own bytes, so the space in `{"a": 1}` survives here.
    QCOMPARE(seen, QStringList({"{\"a\": 1}", "2", "={}", "n=3"}));
  }

  // Offsets count bytes from 0, and an empty fault means that the text is well formed.
  void namesFaultsAsQtDoes_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("fault");
    QTest::newRow("nothing") << QByteArray("  ") << QByteArray("illegal value at offset 2");
    QTest::newRow("a text not ended") << QByteArray("[\"abc")
                                      << QByteArray("unterminated string at offset 5");
    QTest::newRow("a bad escape") << QByteArray("[\"\\u12G4\"]")
                                  << QByteArray("invalid escape sequence at offset 3");
    // C0 80 would spell NUL in two bytes, which UTF-8 forbids; the offset is that of the
    // character's first byte.
    QTest::newRow("an overlong form") << QByteArray("[\"\xc0\x80\"]")
                                      << QByteArray("invalid UTF8 string at offset 2");
    QTest::newRow("a surrogate in UTF-8") << QByteArray("[\"\xed\xa0\x80\"]")
                                          << QByteArray("invalid UTF8 string at offset 2");
    QTest::newRow("a character cut short") << QByteArray("[\"\xe6\x97\"]")
                                           << QByteArray("invalid UTF8 string at offset 2");
    QTest::newRow("no comma") << QByteArray("[1 2]")
                              << QByteArray("missing value separator at offset 3");
    QTest::newRow("a comma before the end") << QByteArray("{\"a\":1,}")
                                            << QByteArray("object is missing after a comma at "
                                                          "offset 7");
    QTest::newRow("no colon") << QByteArray("{\"a\" 1}")
                              << QByteArray("missing name separator at offset 5");
    QTest::newRow("a name that is no text") << QByteArray("{1:2}")
                                            << QByteArray("unterminated object at offset 1");
    QTest::newRow("a list not ended") << QByteArray("[1, [2]")
                                      << QByteArray("unterminated array at offset 7");
    QTest::newRow("a sign alone") << QByteArray("[-]") << QByteArray("illegal number at offset 2");
    QTest::newRow("a leading zero") << QByteArray("[-01]")
                                    << QByteArray("illegal number at offset 2");
    // The largest double is about 1.8e308. The offset is that of the bracket just after the
    // number, not of its first digit.
    QTest::newRow("beyond a double") << QByteArray("[1e400]")
                                     << QByteArray("illegal number at offset 6");
    QTest::newRow("too small for a double") << QByteArray("[1e-400]")
                                            << QByteArray("illegal number at offset 7");
    QTest::newRow("no exponent") << QByteArray("[1e]") << QByteArray("illegal number at offset 3");
    QTest::newRow("a misspelt word") << QByteArray("[tru]")
                                     << QByteArray("illegal value at offset 1");
    QTest::newRow("garbage after") << QByteArray("{} x")
                                   << QByteArray("garbage at the end of the document at offset 3");
    // The bracket at offset 1024 is the 1,025th, the first one over the limit.
    QTest::newRow("1,025 deep") << QByteArray(1025, '[') + QByteArray(1025, ']')
                                << QByteArray("too deeply nested document at offset 1024");
    QTest::newRow("1,024 deep") << QByteArray(1024, '[') + QByteArray(1024, ']') << QByteArray();
  }
  void namesFaultsAsQtDoes() {
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, fault);
    JsonCursor cursor(view(json));
    cursor.skip();
    QCOMPARE(cursor.atEnd(), fault.isEmpty());
    QCOMPARE(QByteArray::fromStdString(cursor.fault()), fault);
    // Qt's reader finds a fault in each of them too.
    QJsonParseError error;
    // Read without qtValue's brackets, which would push the row of 1,024 lists one level deeper.
    // Only whether Qt finds a fault is compared here, not its wording or offset.
    QJsonDocument::fromJson(json, &error);
    QCOMPARE(error.error == QJsonParseError::NoError, fault.isEmpty());
  }
};

NETSKIM_TEST_MAIN(JsonCursorTest)
#include "json_cursor_tests.moc"
