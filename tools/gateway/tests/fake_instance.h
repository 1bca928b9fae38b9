#pragma once
// A metasearch instance on loopback for the gateway's tests: it answers its JSON search with
// answers the test gives per category and page, in the documented shape, and serves small
// pictures for the image results.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace netskim::test {

class FakeInstance : public QObject {
 public:
  struct Answer {
    int status = 200;
    QByteArray body;
  };

  FakeInstance();
  quint16 port() const { return server_.serverPort(); }
  QUrl url() const;

  // The answer to page `page` of `category`; pages without one get no results.
  void answer(const QString& category, int page, Answer answer);
  // Every search asked: "category page words".
  QStringList searches;
  // Every picture asked: its path.
  QStringList pictures;

  // An answer of `count` results "NAME 1", "NAME 2", ... at http://NAME.test/1 ..., with
  // `number` as the instance's estimate (0: none), in the documented shape.
  static QByteArray results(const QString& name, int first, int count, long long number,
                            const std::function<void(QJsonObject&, int)>& more = {});
  // The address of a picture the instance serves.
  QString pictureAddress(const QString& name) const;

 private:
  void serve(class QTcpSocket* socket);

  QTcpServer server_;
  QMap<QString, Answer> answers_;
};

}  // namespace netskim::test
