// fake-instance: the tests' metasearch instance as a program of its own, for the install test.
// It answers a web search ("general") of any words with five results, "Live result N" at
// http://live-result.test/N, and prints each search it is asked on stderr. With --notes its
// answer also says what an instance says beside its results: a correction, suggestions, a
// direct answer and an engine that did not answer (for the window's pictures).
// Usage: fake-instance PORT-FILE [--notes]   (its address is then http://127.0.0.1:PORT/searx/)
#include <QCoreApplication>
#include <QJsonDocument>
#include <cstdio>
#include <cstring>

#include "fake_instance.h"
#include "site-layouts/port_file.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool notes = argc == 3 && std::strcmp(argv[2], "--notes") == 0;
  if (argc != 2 && !notes) {
    std::fprintf(stderr, "usage: fake-instance PORT-FILE [--notes]\n");
    return 2;
  }
  netskim::test::FakeInstance instance;
  const auto named = [notes](QJsonObject& result, int i) {
    result["url"] = QStringLiteral("http://live-result.test/%1").arg(i);
    result["title"] = QStringLiteral("Live result %1").arg(i);
    if (!notes) return;
    result["engines"] = QJsonArray{"duckduckgo", "wikipedia"};
    result["publishedDate"] = QStringLiteral("2024-05-0%1").arg(i);
  };
  QByteArray answer = netskim::test::FakeInstance::results("live", 1, 5, 5, named);
  if (notes) {
    QJsonObject said = QJsonDocument::fromJson(answer).object();
    said["corrections"] = QJsonArray{"library"};
    said["suggestions"] = QJsonArray{"library near me", "public library", "library card"};
    said["answers"] = QJsonArray{QJsonObject{
        {"answer", "A library is a collection of books and other media kept for use."},
        {"url", "https://en.wikipedia.org/wiki/Library"}}};
    said["unresponsive_engines"] = QJsonArray{QJsonArray{"bing", "timeout"}};
    answer = QJsonDocument(said).toJson(QJsonDocument::Compact);
  }
  instance.answer("general", 1, {200, answer});
  instance.searched = [](const QString& search) {
    std::fprintf(stderr, "fake-instance: %s\n", qPrintable(search));
  };
  if (!netskim::sites::announcePort(instance.port(), argv[1])) return 1;
  return app.exec();
}
