// The instance's JSON answer read into plain UTF-8 results, its faults, and the search address
// asked of the instance. The fixtures are small answers in the documented shapes, written by hand
// (newest-instance/ from the documentation of a newer instance's result types), and the real
// answers of an older instance (older-instance/).
#include "gateway/instance_answer.h"
#include "test_main.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace netskim::gateway {

// Readable failures for QCOMPARE, found by argument-dependent lookup.
char* toString(const InstanceResult& result) {
  const auto field = [](const char* name, const std::string& value) {
    return QByteArray(name) + "=\"" + QByteArray::fromStdString(value) + "\" ";
  };
  const QByteArray text = field("url", result.url) + field("title", result.title) +
                          field("content", result.content) + field("img", result.imageSource) +
                          field("thumb", result.thumbnailSource) + field("size", result.fileSize) +
                          field("licence", result.licence) + field("version", result.version) +
                          field("file", result.fileName) + field("mime", result.mimeType) +
                          field("time", result.time) + field("resolution", result.resolution) +
                          field("format", result.imageFormat) + field("formats", result.formats) +
                          field("seed", result.seeders) + field("leech", result.leechers) +
                          field("engines", result.engines) + field("published", result.published);
  return QTest::toString(text);
}

}  // namespace netskim::gateway

using netskim::gateway::AnswerFault;
using netskim::gateway::heldBytes;
using netskim::gateway::InstanceAnswer;
using netskim::gateway::InstanceResult;
using Results = std::vector<InstanceResult>;
using Count = std::optional<long long>;

Q_DECLARE_METATYPE(Results)
Q_DECLARE_METATYPE(Count)
Q_DECLARE_METATYPE(AnswerFault)
using Texts = std::vector<std::string>;
Q_DECLARE_METATYPE(Texts)

namespace {

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// A result without what only its tooltip tells, which the tables of fields leave aside.
InstanceResult listed(InstanceResult result) {
  result.engines.clear();
  result.published.clear();
  return result;
}

QByteArray fixture(const char* name) {
  QFile file(QStringLiteral(NETSKIM_GATEWAY_FIXTURES "/") + QLatin1StringView(name));
  if (!file.open(QIODevice::ReadOnly)) qFatal("fixture %s cannot be read", name);
  return file.readAll();
}

netskim::gateway::ReadAnswer read(const QByteArray& json, std::string_view scheme = "https") {
  return netskim::gateway::readInstanceAnswer(std::string_view(json.constData(), json.size()),
                                              scheme);
}

// An expected result, built field by field.
class Hit {
 public:
  explicit Hit(std::string url) { result_.url = std::move(url); }
  Hit& title(std::string text) { return set(&InstanceResult::title, std::move(text)); }
  Hit& content(std::string text) { return set(&InstanceResult::content, std::move(text)); }
  Hit& image(std::string text) { return set(&InstanceResult::imageSource, std::move(text)); }
  Hit& thumbnail(std::string text) {
    return set(&InstanceResult::thumbnailSource, std::move(text));
  }
  Hit& size(std::string text) { return set(&InstanceResult::fileSize, std::move(text)); }
  Hit& licence(std::string text) { return set(&InstanceResult::licence, std::move(text)); }
  Hit& version(std::string text) { return set(&InstanceResult::version, std::move(text)); }
  Hit& fileName(std::string text) { return set(&InstanceResult::fileName, std::move(text)); }
  Hit& mimeType(std::string text) { return set(&InstanceResult::mimeType, std::move(text)); }
  Hit& time(std::string text) { return set(&InstanceResult::time, std::move(text)); }
  Hit& resolution(std::string text) { return set(&InstanceResult::resolution, std::move(text)); }
  Hit& format(std::string text) { return set(&InstanceResult::imageFormat, std::move(text)); }
  Hit& formats(std::string text) { return set(&InstanceResult::formats, std::move(text)); }
  Hit& seeders(std::string text) { return set(&InstanceResult::seeders, std::move(text)); }
  Hit& leechers(std::string text) { return set(&InstanceResult::leechers, std::move(text)); }
  operator InstanceResult() const { return result_; }

 private:
  Hit& set(std::string InstanceResult::*field, std::string text) {
    result_.*field = std::move(text);
    return *this;
  }
  InstanceResult result_;
};

// Every fixture of a documented answer, for the checks that hold across all of them.
constexpr const char* kAnswerFixtures[] = {
    "general.json",  "general_no_estimate.json",       "images.json",
    "it.json",       "files.json",                     "odd_results.json",
    "texts.json",    "newest-instance/general.json",   "newest-instance/images.json",
    "newest-instance/files.json", "older-instance/general.json", "older-instance/images.json",
    "older-instance/it.json",     "older-instance/files.json"};

// Whether `text` is well-formed UTF-8 and holds no control character.
bool isPlainUtf8(const std::string& text) {
  const QString decoded = QString::fromUtf8(text);
  if (decoded.toUtf8() != QByteArray::fromStdString(text)) return false;
  return std::none_of(decoded.begin(), decoded.end(), [](QChar c) {
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
  });
}

}  // namespace

class InstanceAnswerTest : public QObject {
  Q_OBJECT

 private slots:
  void readsDocumentedAnswers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Results>("results");
    QTest::addColumn<int>("withoutAddress");
    QTest::addColumn<Count>("numberOfResults");

    QTest::newRow("general with an estimate")
        << "general.json"
        << Results{Hit("https://www.debian.org/doc/")
                       .title("Debian Documentation")
                       .content("Manuals, guides and the FAQ of the Debian project."),
                   // scheme-relative taken as https, blanks around the title trimmed
                   Hit("https://wiki.example.org/Tools")
                       .title("Tools - Example Wiki")
                       .content("Scheme-relative link."),
                   // scheme and host in lower case, query and fragment kept; null content
                   Hit("http://tools.example.net/list?a=1&b=two#part").title("Tool list")}
        << 0 << Count(1250000);
    QTest::newRow("general without an estimate")
        << "general_no_estimate.json"
        << Results{Hit("https://rare.example.com/page").title("Rare page").content("The only hit.")}
        << 0 << Count();
    QTest::newRow("images")
        << "images.json"
        << Results{Hit("https://photos.example.org/view/1")
                       .title("Lighthouse at dusk")
                       .image("https://photos.example.org/full/1.jpg")
                       .thumbnail("https://photos.example.org/thumb/1.jpg")
                       .resolution("1920 x 1080")
                       .format("jpeg"),
                   // a scheme-relative picture as https, a data: thumbnail dropped
                   Hit("https://pics.example.net/p/2")
                       .title("Lighthouse sketch")
                       .image("https://cdn.example.net/2.png"),
                   // an ftp picture and a null thumbnail
                   Hit("https://pics.example.net/p/3").title("Lighthouse, no picture")}
        << 0 << Count();
    QTest::newRow("it")
        << "it.json"
        << Results{Hit("https://packages.example.org/jsonparse")
                       .title("jsonparse")
                       .content("A small streaming JSON parser.")
                       .size("47.1 KB")
                       .licence("MIT")
                       .version("2.4.1"),
                   Hit("https://code.example.com/acme/parse-kit")
                       .title("acme/parse-kit")
                       .content("Parsers for JSON and friends.")
                       .licence("Apache-2.0"),
                   // a licence list and a numeric version are of the wrong type
                   Hit("https://crates.example.io/crates/tinyjson").title("tinyjson").size("12 KB")}
        << 0 << Count(37);

    const auto file = [](const char* name, const char* size) {
      return Hit(std::string("https://mirror.example.org/") + name).title(name).size(size);
    };
    QTest::newRow("files")
        << "files.json"
        << Results{file("debian-12.iso", "1.3 MB"), file("big.tar", "1.2 GB"),
                   file("half.bin", "1.5 KB"),  // 1537 bytes, rounded to whole bytes first
                   file("sci.bin", "2.4 KB"), file("neg.bin", ""), file("huge.bin", ""),
                   file("edge.bin", "8.0 EB"), file("over.bin", ""), file("odd.bin", "")}
        << 1  // the magnet link
        << Count(LLONG_MAX);  // 3.9e25 clamped
    QTest::newRow("without address, wrong types")
        << "odd_results.json"
        << Results{// trimmed and encoded; every other field of a wrong type
                   Hit("https://kept.example.org/a%20b"),
                   Hit("https://xn--mnchen-3ya.example/K%C3%B6ln?q=%C3%A4#Stra%C3%9Fe")
                       .title("IDN")}
        << 12  // nine unusable urls and three entries that are no objects
        << Count();  // "many"
    QTest::newRow("texts")
        << "texts.json"
        << Results{Hit("https://texts.example.org/1")
                       .title("K\u00f6ln \u2013 Stra\u00dfe \u6771\u4eac")
                       // composed "o" and diaeresis; the emoji as it is, a lone surrogate
                       // the replacement character
                       .content("K\u00f6ln \U0001F600 and a lone \uFFFD half"),
                   Hit("https://texts.example.org/2")
                       .title("tab bell line  next")
                       // the angstrom sign composes to the letter
                       .content("\u00a0non-breaking\u00a0 kept, \u00c5 angstrom")}
        << 0 << Count(2);
    QTest::newRow("newest general")
        << "newest-instance/general.json"
        << Results{Hit("https://ja.example.org/wiki/%E6%97%A5%E6%9C%AC%E8%AA%9E")
                       .title("\u65e5\u672c\u8a9e\u306e\u30da\u30fc\u30b8 "
                              "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac")
                       .content("Text in Japanese & Greek, with <b>markup</b> written out.")
                       // a main result's picture is its thumbnail
                       .thumbnail("https://ja.example.org/thumb/nihongo.png"),
                   Hit("https://news.example.com/story")
                       .title("Tom & Jerry")
                       .thumbnail("https://news.example.com/t/story.jpg"),
                   Hit("ftp://ftp.example.org/pub/readme.txt")
                       .title("readme.txt on an FTP server")
                       .content("Listed by an engine that indexes FTP servers.")}
        << 0 << Count();  // no estimate at all
    QTest::newRow("newest images")
        << "newest-instance/images.json"
        << Results{Hit("https://commons.example.org/wiki/File:Lighthouse.jpg")
                       .title("Lighthouse at dawn")
                       .image("https://upload.example.org/full/lighthouse.jpg")
                       .thumbnail("https://upload.example.org/thumb/lighthouse-320.jpg")
                       .size("1.2 MB")
                       .resolution("1920 x 1080")
                       .format("jpeg")
                       .formats("jpeg, webp"),
                   Hit("https://pictures.example.net/p/2")
                       .title("Lighthouse by night")
                       .thumbnail("https://pictures.example.net/t/2.png"),
                   Hit("https://pictures.example.net/p/3")
                       .title("Lighthouse, full picture only")
                       .image("https://pictures.example.net/full/3.png")
                       .resolution("4000 x 3000")
                       .format("png")}
        << 0 << Count();
    QTest::newRow("newest files and torrents")
        << "newest-instance/files.json"
        << Results{Hit("ftp://ftp.example.org/debian/debian-12.iso")
                       .title("debian-12.iso")
                       .size("628.0 MB")
                       .fileName("debian-12.5.0-amd64-netinst.iso")
                       .mimeType("application/x-iso9660-image")
                       .time("2024-02-10"),
                   Hit("https://mirror.example.org/caf%C3%A9/notes.pdf")
                       .size("1.5 KB")
                       .mimeType("application/pdf"),
                   Hit("https://tracker.example.net/torrent/42")
                       .title("debian-12.5.0-amd64-DVD-1.iso")
                       .size("3.7 GB")  // 3994091520 bytes
                       .seeders("120")
                       .leechers("7")}
        << 1  // the result whose address is its magnet link
        << Count();
  }

  void readsDocumentedAnswers() {
    QFETCH(QString, name);
    QFETCH(Results, results);
    QFETCH(int, withoutAddress);
    QFETCH(Count, numberOfResults);

    const auto answer = read(fixture(name.toLatin1().constData()));
    QCOMPARE(answer.fault, AnswerFault::None);
    QCOMPARE(bytes(answer.detail), QByteArray());
    for (std::size_t i = 0; i < std::min(results.size(), answer.answer.results.size()); ++i) {
      QCOMPARE(listed(answer.answer.results[i]), results[i]);
    }
    QCOMPARE(answer.answer.results.size(), results.size());
    QCOMPARE(answer.answer.withoutAddress, withoutAddress);
    QCOMPARE(answer.answer.numberOfResults, numberOfResults);
  }

  // Whatever an answer holds, every text is well-formed UTF-8 without control characters or
  // an outer blank, and every address is plain ASCII of its schemes.
  void everyTextIsPlainUtf8() {
    for (const char* name : kAnswerFixtures) {
      const auto answer = read(fixture(name));
      QCOMPARE(answer.fault, AnswerFault::None);
      for (const InstanceResult& result : answer.answer.results) {
        for (const std::string* text :
             {&result.url, &result.title, &result.content, &result.imageSource,
              &result.thumbnailSource, &result.fileSize, &result.licence, &result.version,
              &result.fileName, &result.mimeType, &result.time, &result.resolution,
              &result.imageFormat, &result.formats, &result.seeders, &result.leechers}) {
          QVERIFY2(isPlainUtf8(*text), name);
          QVERIFY2(text->empty() || (text->front() != ' ' && text->back() != ' '), name);
        }
        for (const std::string* address :
             {&result.url, &result.imageSource, &result.thumbnailSource}) {
          for (const char c : *address) QVERIFY2(static_cast<unsigned char>(c) < 0x80, name);
        }
        QVERIFY2(result.url.starts_with("http://") || result.url.starts_with("https://") ||
                     result.url.starts_with("ftp://"),
                 name);
        for (const std::string* picture : {&result.imageSource, &result.thumbnailSource}) {
          QVERIFY2(picture->empty() || picture->starts_with("http://") ||
                       picture->starts_with("https://"),
                   name);
        }
      }
    }
  }

  // The real answers of an older instance, one per category: every result with its address,
  // the estimate where it gave one, the sizes of its torrents in the form of its texts.
  void readsAnOlderInstancesAnswers() {
    const auto general = read(fixture("older-instance/general.json"));
    QCOMPARE(general.answer.results.size(), std::size_t(32));
    QCOMPARE(general.answer.numberOfResults, Count(1332));
    QCOMPARE(bytes(general.answer.results[0].title),
             QByteArray("Library A1 \u2013 caf\u00e9 & more"));

    const auto images = read(fixture("older-instance/images.json"));
    QCOMPARE(images.answer.results.size(), std::size_t(14));
    QCOMPARE(images.answer.numberOfResults, Count());
    const InstanceResult& picture = images.answer.results[0];
    QCOMPARE(bytes(picture.imageSource), QByteArray("http://127.0.0.1:45833/img/library-a1.png"));
    QCOMPARE(bytes(picture.thumbnailSource),
             QByteArray("http://127.0.0.1:45833/thumb/library-a1.png"));
    QCOMPARE(bytes(picture.resolution), QByteArray("320 x 240"));
    QCOMPARE(bytes(picture.imageFormat), QByteArray("png"));

    const auto programs = read(fixture("older-instance/it.json"));
    QCOMPARE(programs.answer.results.size(), std::size_t(18));
    QCOMPARE(listed(programs.answer.results[1]),
             InstanceResult(Hit("http://127.0.0.1:45833/prog/library/b1.html")
                                .title("library tool B1")
                                .content("A program for library, number 1.")
                                .size("1017 B")
                                .licence("MIT")
                                .version("1.0.1")));

    const auto files = read(fixture("older-instance/files.json"));
    QCOMPARE(files.answer.results.size(), std::size_t(22));
    QCOMPARE(files.answer.withoutAddress, 0);
    QCOMPARE(listed(files.answer.results[0]),
             InstanceResult(Hit("http://127.0.0.1:45833/file/library/a1.tar.gz")
                                .title("library-a1.tar.gz")
                                .content("Archive 1 of library")
                                .size("1.0 MB")  // 1048581 bytes
                                .seeders("99")
                                .leechers("1")));
    QCOMPARE(bytes(files.answer.results[9].fileSize), QByteArray("1.5 MB"));  // a text
  }

  // A scheme-relative address takes the instance's own scheme.
  void aSchemeRelativeAddressTakesTheInstancesScheme() {
    const QByteArray json =
        "{\"results\":[{\"url\":\"//site.example/page\",\"img_src\":\"//img.example/f.png\","
        "\"thumbnail_src\":\"//img.example/t.png\"}]}";
    for (const char* scheme : {"http", "https"}) {
      const auto answer = read(json, scheme);
      QCOMPARE(answer.answer.results.size(), std::size_t(1));
      const QByteArray start = QByteArray(scheme) + "://";
      QCOMPARE(answer.answer.results[0],
               InstanceResult(Hit((start + "site.example/page").toStdString())
                                  .image((start + "img.example/f.png").toStdString())
                                  .thumbnail((start + "img.example/t.png").toStdString())));
    }
  }

  // The engines that failed are read for the log, however the instance lists them.
  void readsTheUnresponsiveEngines() {
    const auto newest = read(fixture("newest-instance/general.json"));
    QCOMPARE(newest.answer.unresponsiveEngines,
             std::vector<std::string>({"google (timeout)", "bing (HTTP error)"}));
    const auto odd = read(
        "{\"results\":[],\"unresponsive_engines\":[\"qwant\",[\"x\"],[5,\"y\"],{\"a\":1},null]}");
    QCOMPARE(odd.answer.unresponsiveEngines, std::vector<std::string>({"qwant", "x"}));
    QVERIFY(read(fixture("general.json")).answer.unresponsiveEngines.empty());
  }

  // What the instance says beside its results, in older shapes (texts) and newer ones
  // (objects): its corrections and first suggestions, and one line of its own answer with an
  // http or https link, else of its first infobox.
  void readsWhatTheInstanceSaysBesideItsResults_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Texts>("corrections");
    QTest::addColumn<Texts>("suggestions");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("link");
    QTest::newRow("none") << QByteArray("\"answers\":[],\"corrections\":[],\"infoboxes\":[]")
                          << Texts{} << Texts{} << QByteArray() << QByteArray();
    QTest::newRow("older texts")
        << QByteArray("\"corrections\":[\"librari\"],\"suggestions\":[\"a\",\"\",1,\"b\",\"c\","
                      "\"d\",\"e\",\"f\"],\"answers\":[\"42\",\"43\"]")
        << Texts{"librari"} << Texts{"a", "b", "c", "d", "e"} << QByteArray("42") << QByteArray();
    QTest::newRow("newer answer")
        << QByteArray("\"answers\":[{\"answer\":\"The answer\",\"url\":\"https://a.example/x\","
                      "\"engine\":\"w\"}],\"infoboxes\":[{\"infobox\":\"Box\"}]")
        << Texts{} << Texts{} << QByteArray("The answer") << QByteArray("https://a.example/x");
    QTest::newRow("infobox")
        << QByteArray("\"infoboxes\":[{\"infobox\":\"Library\","
                      "\"id\":\"https://en.example/wiki/L\","
                      "\"content\":\"A collection\\nof books\",\"urls\":[]}]")
        << Texts{} << Texts{} << QByteArray("Library: A collection of books")
        << QByteArray("https://en.example/wiki/L");
    QTest::newRow("infobox link from its urls")
        << QByteArray("\"answers\":[{\"url\":\"https://none.example/\"}],"
                      "\"infoboxes\":[{\"infobox\":\"T\",\"id\":\"Q42\","
                      "\"urls\":[{\"title\":\"Site\",\"url\":\"https://b.example/\"}]}]")
        << Texts{} << Texts{} << QByteArray("T") << QByteArray("https://b.example/");
    QTest::newRow("a link longer than any told")
        << "\"answers\":[{\"answer\":\"x\",\"url\":\"https://a.example/" + QByteArray(2048, 'a') +
               "\"}]"
        << Texts{} << Texts{} << QByteArray("x") << QByteArray();
    QTest::newRow("a link to no web page")
        << QByteArray("\"answers\":[{\"answer\":\"x\",\"url\":\"javascript:alert(1)\"}]")
        << Texts{} << Texts{} << QByteArray("x") << QByteArray();
    // Markup is a text like any (the tab shows it as text), controls are blanks, and a text
    // of a megabyte is cut to its bound.
    const QString huge = QStringLiteral("\u00e4").repeated(1024 * 1024);
    const QJsonObject hostile{
        {"results", QJsonArray()},
        {"corrections", QJsonArray{QStringLiteral("<b>bold</b>\x1b[2J\r\nnext")}},
        {"suggestions", QJsonArray{huge, QStringLiteral("<a href='file:///etc'>x</a>")}},
        {"answers", QJsonArray{QJsonObject{{"answer", huge}, {"url", huge}}}}};
    QByteArray body = QJsonDocument(hostile).toJson(QJsonDocument::Compact);
    body = body.mid(1, body.size() - 2).replace("\"results\":[],", "");
    QTest::newRow("hostile")
        << body << Texts{"<b>bold</b> [2J  next"}
        << Texts{QStringLiteral("\u00e4").repeated(150).toStdString(),
                 "<a href='file:///etc'>x</a>"}
        << QStringLiteral("\u00e4").repeated(512).toUtf8() << QByteArray();
  }

  void readsWhatTheInstanceSaysBesideItsResults() {
    QFETCH(QByteArray, json);
    QFETCH(Texts, corrections);
    QFETCH(Texts, suggestions);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, link);
    const auto said = read("{\"results\":[]," + json + "}");
    QCOMPARE(said.fault, AnswerFault::None);
    QCOMPARE(said.answer.corrections, corrections);
    QCOMPARE(said.answer.suggestions, suggestions);
    QCOMPARE(bytes(said.answer.answer), answer);
    QCOMPARE(bytes(said.answer.answerLink), link);
  }

  // Which engines found a result and when it was published, for its tooltip.
  void readsTheEnginesAndDateOfAResult() {
    const auto answer = read(
        "{\"results\":[{\"url\":\"https://a.example/\",\"engines\":[\"google\",\"bing\"],"
        "\"publishedDate\":\"2024-05-01T10:00:00\",\"pubdate\":\"x\"},"
        "{\"url\":\"https://b.example/\",\"engines\":\"qwant\",\"pubdate\":\"2023-11-14\"},"
        "{\"url\":\"https://c.example/\",\"engines\":[1,null],\"publishedDate\":5}]}");
    QCOMPARE(answer.answer.results.size(), std::size_t(3));
    QCOMPARE(bytes(answer.answer.results[0].engines), QByteArray("google, bing"));
    QCOMPARE(bytes(answer.answer.results[0].published), QByteArray("2024-05-01T10:00:00"));
    QCOMPARE(bytes(answer.answer.results[1].engines), QByteArray("qwant"));
    QCOMPARE(bytes(answer.answer.results[1].published), QByteArray("2023-11-14"));
    QCOMPARE(bytes(answer.answer.results[2].engines), QByteArray());
    QCOMPARE(bytes(answer.answer.results[2].published), QByteArray());
    const auto files = read(fixture("older-instance/files.json"));
    QCOMPARE(bytes(files.answer.results[0].engines), QByteArray("loop files a"));
    QVERIFY(!files.answer.results[0].published.empty());
  }

  // A title keeps its first 512 bytes and a content its first 4 KiB, cut where a character
  // begins and without a blank at the cut; the other fields are kept whole up to their own
  // bounds.
  void cutsLongTexts() {
    const QString words = QStringLiteral("abc ").repeated(3000);  // a blank at 512 and 4096
    const QString address = QStringLiteral("https://long.example/") + QString(6000, u'a');
    const QJsonObject result{{"url", address}, {"title", words}, {"content", words},
                             {"license_name", QStringLiteral("MIT ").repeated(10)}};
    const QByteArray json =
        QJsonDocument(QJsonObject{{"results", QJsonArray{result}}}).toJson();
    const auto answer = read(json);
    QCOMPARE(answer.answer.results.size(), std::size_t(1));
    const InstanceResult& kept = answer.answer.results.front();
    QCOMPARE(bytes(kept.title), words.left(511).toLatin1());
    QCOMPARE(bytes(kept.content), words.left(4095).toLatin1());
    QCOMPARE(kept.licence.size(), std::size_t(39));
    QCOMPARE(bytes(kept.url), address.toLatin1());

    // Three bytes a character: the cut falls where one begins, never inside it.
    const QString wide = QString::fromUtf8("\u65e5\u672c\u8a9e").repeated(2000);
    const QJsonObject wideResult{{"url", "https://wide.example/"}, {"title", wide},
                                 {"content", wide}};
    const auto cut =
        read(QJsonDocument(QJsonObject{{"results", QJsonArray{wideResult}}}).toJson());
    QCOMPARE(bytes(cut.answer.results[0].title), wide.left(170).toUtf8());  // 510 bytes
    QCOMPARE(bytes(cut.answer.results[0].content), wide.left(1365).toUtf8());  // 4095 bytes
  }

  // A list longer than an answer may give is read only as far as it may: its first
  // kMaxResults entries, or fewer where their results would hold more than kMaxBytes. The rest
  // is passed over unread, and what follows the list is read all the same.
  void readsNoMoreOfTheListThanItKeeps_data() {
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("addressBytes");  // each result's address
    QTest::addColumn<bool>("boundByBytes");
    // An instance's 8 MiB answer of tiny results.
    QTest::newRow("290,000 tiny results") << 290000 << 0 << false;
    QTest::newRow("a few more than read") << InstanceAnswer::kMaxResults + 1 << 0 << false;
    QTest::newRow("long addresses") << 300 << 10000 << true;
  }
  void readsNoMoreOfTheListThanItKeeps() {
    QFETCH(int, listed);
    QFETCH(int, addressBytes);
    QFETCH(bool, boundByBytes);
    const std::string path(static_cast<std::size_t>(addressBytes), 'p');
    std::string json = "{\"number_of_results\":7,\"results\":[";
    for (int i = 0; i < listed; ++i) {
      if (i > 0) json += ',';
      json += "{\"url\":\"http://t/" + path + std::to_string(i) + "\"}";
    }
    json += "],\"unresponsive_engines\":[[\"wiki\",\"timeout\"]]}";
    const auto read = netskim::gateway::readInstanceAnswer(json);
    QCOMPARE(read.fault, AnswerFault::None);

    const InstanceAnswer& answer = read.answer;
    const auto kept = static_cast<long long>(answer.results.size());
    if (boundByBytes) {
      QVERIFY(kept < InstanceAnswer::kMaxResults);
      QVERIFY(answer.bytes + heldBytes(answer.results.back()) > InstanceAnswer::kMaxBytes);
    } else {
      QCOMPARE(kept, InstanceAnswer::kMaxResults);
    }
    QCOMPARE(kept + answer.unread, listed);
    std::size_t held = 0;
    for (const InstanceResult& result : answer.results) held += heldBytes(result);
    QCOMPARE(answer.bytes, held);
    QVERIFY(answer.bytes <= InstanceAnswer::kMaxBytes);
    QCOMPARE(bytes(answer.results.back().url), "http://t/" + QByteArray::fromStdString(path) +
                                                   QByteArray::number(kept - 1));
    QCOMPARE(answer.numberOfResults, Count(7));
    QCOMPARE(answer.unresponsiveEngines, std::vector<std::string>({"wiki (timeout)"}));
  }

  // However much of the list goes unread, all of the answer must be JSON.
  void anUnreadEntryMustBeJsonToo() {
    std::string json = "{\"results\":[";
    for (int i = 0; i <= InstanceAnswer::kMaxResults; ++i) json += "{\"url\":\"http://t/\"},";
    const auto read = netskim::gateway::readInstanceAnswer(json + "{\"url\":\"http://t/}]}");
    QCOMPARE(read.fault, AnswerFault::NotJson);
    QVERIFY2(read.detail.starts_with("not JSON: unterminated string at offset"),
             read.detail.c_str());
  }

  void readsTheEstimate_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<Count>("expected");
    QTest::newRow("whole") << QByteArray("12") << Count(12);
    QTest::newRow("one") << QByteArray("1") << Count(1);
    QTest::newRow("zero, no estimate") << QByteArray("0") << Count();
    QTest::newRow("negative") << QByteArray("-3") << Count();
    QTest::newRow("fraction below a half") << QByteArray("0.4") << Count();
    QTest::newRow("fraction rounded") << QByteArray("41.6") << Count(42);
    QTest::newRow("exponent") << QByteArray("1.5e6") << Count(1500000);
    QTest::newRow("largest long long") << QByteArray("9223372036854775807") << Count(LLONG_MAX);
    QTest::newRow("one beyond") << QByteArray("9223372036854775808") << Count(LLONG_MAX);
    QTest::newRow("far beyond") << QByteArray("1.7976931348623157e308") << Count(LLONG_MAX);
    QTest::newRow("far below") << QByteArray("-1.7976931348623157e308") << Count();
    QTest::newRow("text") << QByteArray("\"12\"") << Count();
    QTest::newRow("null") << QByteArray("null") << Count();
    QTest::newRow("true") << QByteArray("true") << Count();
    QTest::newRow("list") << QByteArray("[5]") << Count();
  }

  void readsTheEstimate() {
    QFETCH(QByteArray, value);
    QFETCH(Count, expected);
    const auto answer = read("{\"results\":[],\"number_of_results\":" + value + "}");
    QCOMPARE(answer.fault, AnswerFault::None);
    QCOMPARE(answer.answer.numberOfResults, expected);
    QCOMPARE(read("{\"results\":[]}").answer.numberOfResults, Count());
  }

  void readsTheFileSize_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("bytes") << QByteArray("1385291") << QByteArray("1.3 MB");
    QTest::newRow("zero") << QByteArray("0") << QByteArray("0 B");
    QTest::newRow("negative zero") << QByteArray("-0.0") << QByteArray("0 B");
    QTest::newRow("half rounds up") << QByteArray("0.5") << QByteArray("1 B");
    QTest::newRow("exponent") << QByteArray("4.2E9") << QByteArray("3.9 GB");
    QTest::newRow("tiny negative") << QByteArray("-1e-300") << QByteArray();
    QTest::newRow("negative") << QByteArray("-1") << QByteArray();
    QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << QByteArray();
    QTest::newRow("beyond long long") << QByteArray("18446744073709551616") << QByteArray();
    QTest::newRow("text trimmed") << QByteArray("\" 3 MB \"") << QByteArray("3 MB");
    QTest::newRow("text beyond Latin-1") << QByteArray("\"3\\u00a0\\u041c\\u0411\"")
                                         << QByteArray("3\u00a0\u041c\u0411");
    QTest::newRow("empty text") << QByteArray("\"\"") << QByteArray();
    QTest::newRow("null") << QByteArray("null") << QByteArray();
    QTest::newRow("object") << QByteArray("{\"bytes\":5}") << QByteArray();
  }

  void readsTheFileSize() {
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);
    // "filesize", or "size" as a newer instance's file results name it.
    for (const QByteArray name : {"filesize", "size"}) {
      const auto answer = read("{\"results\":[{\"url\":\"https://a.example/f\",\"" + name +
                               "\":" + value + "}]}");
      QCOMPARE(answer.fault, AnswerFault::None);
      QCOMPARE(answer.answer.results.size(), std::size_t(1));
      QCOMPARE(bytes(answer.answer.results[0].fileSize), expected);
    }
  }

  // Whole bytes as the texts of sizes write them: binary units, one decimal.
  void writesSizes_data() {
    QTest::addColumn<long long>("bytes");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("bytes") << 1023LL << QByteArray("1023 B");
    QTest::newRow("one KB") << 1024LL << QByteArray("1.0 KB");
    QTest::newRow("rounded up to the next unit") << 1048575LL << QByteArray("1.0 MB");
    QTest::newRow("just over a MB") << 1048581LL << QByteArray("1.0 MB");
    QTest::newRow("a half") << 1572864LL << QByteArray("1.5 MB");
    QTest::newRow("largest") << LLONG_MAX << QByteArray("8.0 EB");
  }
  void writesSizes() {
    QFETCH(long long, bytes);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(netskim::gateway::sizeText(bytes)), text);
  }

  void reportsUnreadableAnswers_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<AnswerFault>("fault");
    QTest::addColumn<QByteArray>("detail");  // exact, or for NotJson the start

    const QByteArray general = fixture("general.json");
    QTest::newRow("truncated") << general.left(general.size() / 2) << AnswerFault::NotJson
                               << QByteArray("not JSON: ");
    QTest::newRow("empty") << QByteArray() << AnswerFault::NotJson
                           << QByteArray("not JSON: illegal value at offset 0");
    QTest::newRow("an HTML page")
        << QByteArray("<!DOCTYPE html><html><body>Forbidden</body></html>") << AnswerFault::NotJson
        << QByteArray("not JSON: ");
    QTest::newRow("a bare number") << QByteArray("42") << AnswerFault::NotJson
                                   << QByteArray("not JSON: ");
    QTest::newRow("garbage after the object")
        << QByteArray("{\"results\":[]} <html>") << AnswerFault::NotJson
        << QByteArray("not JSON: garbage at the end of the document at offset 15");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"results\":[{\"title\":\"\xff\xfe\"}]}")
                                   << AnswerFault::NotJson << QByteArray("not JSON: ");
    QTest::newRow("deeply nested") << QByteArray(5000, '[') + QByteArray(5000, ']')
                                   << AnswerFault::NotJson << QByteArray("not JSON: ");
    QTest::newRow("a list") << QByteArray("[{\"url\":\"https://a.example/\"}]")
                            << AnswerFault::NotAnObject
                            << QByteArray("not a JSON object but a list");
    QTest::newRow("no results") << QByteArray("{\"query\":\"x\",\"number_of_results\":3}")
                                << AnswerFault::NoResultList
                                << QByteArray("no \"results\" in the answer");
    QTest::newRow("results a text") << QByteArray("{\"results\":\"none\"}")
                                    << AnswerFault::NoResultList
                                    << QByteArray("\"results\" is a text, not a list");
    QTest::newRow("results an object") << QByteArray("{\"results\":{\"0\":{}}}")
                                       << AnswerFault::NoResultList
                                       << QByteArray("\"results\" is an object, not a list");
    QTest::newRow("results null") << QByteArray("{\"results\":null}")
                                  << AnswerFault::NoResultList
                                  << QByteArray("\"results\" is null, not a list");
    QTest::newRow("a newer instance's failure")
        << fixture("newest-instance/error.json") << AnswerFault::InstanceError
        << QByteArray("the search instance reported an error: search error: no engine answered");
    QTest::newRow("a failure that is no text")
        << QByteArray("{\"error\":{\"code\":500}}") << AnswerFault::InstanceError
        << QByteArray("the search instance reported an error: an object");
  }

  void reportsUnreadableAnswers() {
    QFETCH(QByteArray, json);
    QFETCH(AnswerFault, fault);
    QFETCH(QByteArray, detail);

    const auto answer = read(json);
    QCOMPARE(answer.fault, fault);
    if (fault == AnswerFault::NotJson && detail == "not JSON: ") {
      QVERIFY2(answer.detail.starts_with("not JSON: "), answer.detail.c_str());
      QVERIFY2(answer.detail.find(" at offset ") != std::string::npos, answer.detail.c_str());
    } else {
      QCOMPARE(bytes(answer.detail), detail);
    }
    QVERIFY(answer.answer.results.empty());
    QCOMPARE(answer.answer.withoutAddress, 0);
    QCOMPARE(answer.answer.numberOfResults, Count());
  }

  void emptyListIsNoFault() {
    const auto answer = read("{\"results\":[],\"number_of_results\":0}");
    QCOMPARE(answer.fault, AnswerFault::None);
    QVERIFY(answer.answer.results.empty());
    QCOMPARE(answer.answer.withoutAddress, 0);
  }

  void makesPlainText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("beyond Latin-1 as it is")
        << QString::fromUtf8("K\u00f6ln \u2013 Stra\u00dfe \u6771\u4eac \u0395\u03bb\u03bb\u03ac")
        << QByteArray("K\u00f6ln \u2013 Stra\u00dfe \u6771\u4eac \u0395\u03bb\u03bb\u03ac");
    QTest::newRow("plain") << QStringLiteral("plain words") << QByteArray("plain words");
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("only blanks and controls") << QStringLiteral(" \t\n\r ") << QByteArray();
    QTest::newRow("controls inside") << QStringLiteral("a\tb\nc\x01" "d") << QByteArray("a b c d");
    QTest::newRow("C1 controls and DEL")
        << (QStringLiteral("a") + QChar(0x7f) + QChar(0x85) + QChar(0x9f) + QStringLiteral("b"))
        << QByteArray("a   b");
    QTest::newRow("beyond the BMP") << QString::fromUtf8("a\U0001F600b")
                                    << QByteArray("a\U0001F600b");
    QTest::newRow("lone surrogates")
        << (QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b") + QChar(0xdc00))
        << QByteArray("a\uFFFDb\uFFFD");
    QTest::newRow("decomposed letters composed")
        << QString::fromUtf8("Ko\u0308ln Stra\u00dfe e\u0301 q\u0308")
        << QByteArray("K\u00f6ln Stra\u00dfe \u00e9 q\u0308");
    QTest::newRow("a non-breaking blank is no blank to trim")
        << QString::fromUtf8("\u00a0x\u00a0") << QByteArray("\u00a0x\u00a0");
  }

  void makesPlainText() {
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(bytes(netskim::gateway::plainText(text)), expected);
  }

  void buildsTheSearchUrl_data() {
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QByteArray>("words");  // UTF-8
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("bare host")
        << "https://searx.example.org" << QByteArray("debian tools") << 1 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=debian%20tools&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("bare host, trailing slash")
        << "https://searx.example.org/" << QByteArray("debian tools") << 1 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=debian%20tools&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("prefix path, trailing slash")
        << "http://127.0.0.1:8888/searx/" << QByteArray("c++") << 3 << QByteArray("it")
        << QByteArray("http://127.0.0.1:8888/searx/search?q=c%2B%2B&format=json&pageno=3"
                      "&categories=it");
    QTest::newRow("prefix path, no trailing slash")
        << "http://127.0.0.1:8888/searx" << QByteArray("c++") << 3 << QByteArray("it")
        << QByteArray("http://127.0.0.1:8888/searx/search?q=c%2B%2B&format=json&pageno=3"
                      "&categories=it");
    QTest::newRow("deeper prefix, doubled slash")
        << "https://example.org/a/b//" << QByteArray("x") << 2 << QByteArray("files")
        << QByteArray("https://example.org/a/b/search?q=x&format=json&pageno=2&categories=files");
    QTest::newRow("encoded prefix kept")
        << "https://example.org/my%20searx/" << QByteArray("x") << 1 << QByteArray("images")
        << QByteArray("https://example.org/my%20searx/search?q=x&format=json&pageno=1"
                      "&categories=images");
    QTest::newRow("delimiters in the words")
        << "https://searx.example.org" << QByteArray("a&b=c #1 +x") << 1 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=a%26b%3Dc%20%231%20%2Bx&format=json"
                      "&pageno=1&categories=general");
    QTest::newRow("UTF-8 words")
        << "https://searx.example.org" << QByteArray("\u00e4rger Stra\u00dfe") << 1
        << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=%C3%A4rger%20Stra%C3%9Fe&format=json"
                      "&pageno=1&categories=general");
    QTest::newRow("the words of a search as the program sends them")
        << "https://searx.example.org" << QByteArray("echo C++ & C# rock+roll \u65e5\u672c") << 1
        << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=echo%20C%2B%2B%20%26%20C%23%20rock%2Broll"
                      "%20%E6%97%A5%E6%9C%AC&format=json&pageno=1&categories=general");
    QTest::newRow("percent and unreserved")
        << "https://searx.example.org" << QByteArray("100% ~a-b_c.d") << 1 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=100%25%20~a-b_c.d&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("page below one")
        << "https://searx.example.org" << QByteArray("x") << 0 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=x&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("negative page")
        << "https://searx.example.org" << QByteArray("x") << -4 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=x&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("no category")
        << "https://searx.example.org" << QByteArray("x") << 5 << QByteArray()
        << QByteArray("https://searx.example.org/search?q=x&format=json&pageno=5"
                      "&categories=general");
    QTest::newRow("category with a blank")
        << "https://searx.example.org" << QByteArray("x") << 1 << QByteArray("social media")
        << QByteArray("https://searx.example.org/search?q=x&format=json&pageno=1"
                      "&categories=social%20media");
    QTest::newRow("query and fragment of the base dropped")
        << "https://searx.example.org/?lang=de#top" << QByteArray("x") << 1
        << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=x&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("upper case base")
        << "HTTPS://Searx.Example.ORG:8443/Prefix" << QByteArray("x") << 1
        << QByteArray("general")
        << QByteArray("https://searx.example.org:8443/Prefix/search?q=x&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("empty words")
        << "https://searx.example.org" << QByteArray() << 1 << QByteArray("general")
        << QByteArray("https://searx.example.org/search?q=&format=json&pageno=1"
                      "&categories=general");
    QTest::newRow("no base") << "" << QByteArray("x") << 1 << QByteArray("general")
                             << QByteArray();
    QTest::newRow("host without a scheme")
        << "searx.example.org" << QByteArray("x") << 1 << QByteArray("general") << QByteArray();
    QTest::newRow("ftp base") << "ftp://searx.example.org/" << QByteArray("x") << 1
                              << QByteArray("general") << QByteArray();
    QTest::newRow("file base") << "file:///srv/searx" << QByteArray("x") << 1
                               << QByteArray("general") << QByteArray();
  }

  void buildsTheSearchUrl() {
    QFETCH(QString, instance);
    QFETCH(QByteArray, words);
    QFETCH(int, page);
    QFETCH(QByteArray, category);
    QFETCH(QByteArray, expected);

    const QUrl url = netskim::gateway::instanceSearchUrl(
        QUrl(instance), std::string_view(words.constData(), words.size()), page,
        std::string_view(category.constData(), category.size()));
    QCOMPARE(url.toEncoded(), expected);
    if (expected.isEmpty()) {
      QVERIFY(url.isEmpty());
      return;
    }
    QVERIFY(url.isValid());
    // The instance reads back exactly the words typed, "+" and all.
    const QUrlQuery query(url);
    QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
             QString::fromUtf8(words));
    QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("json"));
  }
};

NETSKIM_TEST_MAIN(InstanceAnswerTest)
#include "instance_answer_tests.moc"
