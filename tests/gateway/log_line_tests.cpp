// What the gateway writes into its log: outside text with its unprintable characters escaped,
// so that search words or a request line cannot forge a line or drive the terminal.
#include <QProcess>

#include "loopback_server.h"
#include "server_program.h"
#include "test_main.h"
#include "gateway/log_line.h"

using netskim::gateway::loggable;
using netskim::test::LoopbackServer;
using netskim::test::ServerProgram;
using netskim::test::waitUntil;

class LogLineTest : public QObject {
  Q_OBJECT

 private slots:
  void escapesWhatIsNotPrintable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    const auto row = [](const char* name, const QString& text, const QString& logged) {
      QTest::newRow(name) << text << logged;
    };
    row("plain words", u"cats and dogs"_qs, u"cats and dogs"_qs);
    row("letters of any script", u"Größe 日本 😀"_qs, u"Größe 日本 😀"_qs);
    row("line ends", u"a\nb\r\nc"_qs, u"a\\x0Ab\\x0D\\x0Ac"_qs);
    row("tab and NUL", u"a\tb"_qs + QChar(u'\0'), u"a\\x09b\\x00"_qs);
    row("escape sequence", u"\x1b[31mred"_qs, u"\\x1B[31mred"_qs);
    row("DEL", u"a\x7f"_qs, u"a\\x7F"_qs);
    row("C1 controls", u"\u0085\u009b"_qs, u"\\x85\\x9B"_qs);
    row("separators and direction marks", u"a\u2028b\u202Ec"_qs, u"a\\u{2028}b\\u{202E}c"_qs);
    row("lone surrogate", u"a"_qs + QChar(0xd800), u"a\\u{D800}"_qs);
    row("an escape already written", u"a\\x0Ab"_qs, u"a\\\\x0Ab"_qs);
  }

  void escapesWhatIsNotPrintable() {
    QFETCH(QString, text);
    QFETCH(QString, logged);
    QCOMPARE(loggable(text), logged);
  }

  // A search whose words hold a line end and an escape, logged by the gateway program when
  // the instance's answer cannot be read: the words stand escaped on one line.
  void theProgramLogsSearchWordsEscaped() {
    LoopbackServer instance;  // answers a page, not the instance's JSON
    const QString target = QStringLiteral("127.0.0.1:%1").arg(instance.port());
    ServerProgram server;
    QProcess& program = server.process;
    const quint16 port = server.start(
        NETSKIM_GATEWAY_PROGRAM, {"http://" + target + "/", "--allow-private", target, "--log"});
    QVERIFY(port != 0);

    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    client.write("GET http://www.google.com/search?q=one%0Agateway:+forged%1B[2J HTTP/1.1\r\n"
                 "Host: www.google.com\r\n\r\n");
    QByteArray logged;
    QVERIFY(waitUntil([&] {
      logged += program.readAllStandardError();
      return logged.contains(" -> ");
    }));
    const QByteArray words = "\"one\\x0Agateway: forged\\x1B[2J\"";
    QVERIFY2(logged.contains("instance page 1 of " + words), logged.constData());
    QVERIFY2(!logged.contains('\x1b') && !logged.contains("\ngateway: forged"),
             logged.constData());
  }
};

NETSKIM_TEST_MAIN(LogLineTest)
#include "log_line_tests.moc"
