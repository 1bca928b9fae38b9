#pragma once
// A metasearch instance on loopback for the gateway's tests: it answers its JSON search with
// answers the test gives per category and page, in the documented shape, and serves small
// pictures for the image results.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSize>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>

namespace netskim::test {

class FakeInstance : public QObject {
 public:
  struct Answer {
    Answer(int status = 200, QByteArray body = {}, QByteArray contentType = {})
        : status(status), body(std::move(body)), contentType(std::move(contentType)) {}
    // `bytes` sent as the whole response; with `stall` the connection is then held open.
    static Answer raw(QByteArray bytes, bool stall = false) {
      Answer answer;
      answer.rawResponse = std::move(bytes);
      answer.stall = stall;
      return answer;
    }
    // `head` sent at once, then `body` one byte every `everyMs`, then the connection closed;
    // when `endless`, bytes keep coming after the body for as long as it stays open.
    static Answer drip(QByteArray head, QByteArray body, bool endless, int everyMs = 20) {
      Answer answer = raw(std::move(head), true);
      answer.dripBody = std::move(body);
      answer.endless = endless;
      answer.dripMs = everyMs;
      return answer;
    }

    int status;
    QByteArray body;
    QByteArray contentType;  // empty: JSON for a search, PNG for a picture
    QByteArray rawResponse;  // when set, sent in place of the above
    bool stall = false;
    QByteArray dripBody;  // sent after the above, a byte every dripMs
    bool endless = false;
    int dripMs = 0;
  };

  FakeInstance();
  quint16 port() const { return port_; }
  QUrl url() const;
  // Stops listening, as a stopped instance does; start() listens on the same port again.
  void stop() { server_.close(); }
  bool start();
  // The connections open now: taken in and not closed yet by either side.
  int connections() const { return connections_; }

  // The answer to page `page` of `category`; pages without one get no results.
  void answer(const QString& category, int page, Answer answer);
  // The answer for the picture `name` (see pictureAddress); without one, a small PNG.
  void picture(const QString& name, Answer answer);
  // Every search asked: "category page words".
  QStringList searches;
  // The request target of each search, as it came ("/searx/search?q=...").
  QStringList searchTargets;
  // Told each search as it is asked, when set.
  std::function<void(const QString&)> searched;
  // Every picture asked: its path.
  QStringList pictures;

  // An answer of `count` results "NAME 1", "NAME 2", ... at http://NAME.test/1 ..., with
  // `number` as the instance's estimate (0: none), in the documented shape.
  static QByteArray results(const QString& name, int first, int count, long long number,
                            const std::function<void(QJsonObject&, int)>& more = {});
  // A picture of one colour and `size`, as PNG; the instance's own pictures are 8 x 6.
  static QByteArray png(QSize size);
  // The address of a picture the instance serves.
  QString pictureAddress(const QString& name) const;

 private:
  void serve(class QTcpSocket* socket);
  void drip(QTcpSocket* socket, const Answer& answer);

  QTcpServer server_;
  quint16 port_ = 0;
  QMap<QString, Answer> answers_;
  QMap<QString, Answer> pictureAnswers_;
  int connections_ = 0;
};

}  // namespace netskim::test
