// Where the program keeps its settings file and its generated pages: its own directory while
// it can write there, else the user's configuration and cache directories.
#include "app/program_directories.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace netskim;

namespace {

QString fromStored(const std::string& path) { return QFile::decodeName(path.c_str()); }

}  // namespace

class ProgramDirectoriesTest : public QObject {
  Q_OBJECT

  QTemporaryDir user_;

 private slots:
  void initTestCase() {
    // As the program names them, under a home of the test's own.
    QCoreApplication::setApplicationName(QStringLiteral("Netskim"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(user_.filePath("config")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(user_.filePath("cache")));
  }

  void keepsToTheProgramsDirectoryWhileItCanBeWritten() {
    QTemporaryDir program;
    const ProgramDirectories chosen = chooseProgramDirectories(program.path());
    QCOMPARE(fromStored(chosen.settings), program.path());
    QCOMPARE(fromStored(chosen.pages), program.path());
    // The try leaves nothing behind, and nothing is made for the user.
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QVERIFY(!QFileInfo::exists(user_.filePath("config")));
  }

  void movesToTheUsersDirectoriesWhenItCannotBeWritten_data() {
    QTest::addColumn<QString>("layout");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a file in its place") << "file";
    QTest::newRow("read-only") << "read-only";
  }

  void movesToTheUsersDirectoriesWhenItCannotBeWritten() {
    QFETCH(QString, layout);
    QTemporaryDir base;
    const QString program = base.filePath("bin");
    if (layout == "file") {
      QFile file(program);
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (layout == "read-only") {
      // Root writes into a directory whatever its permission bits say; the program's try
      // finds that out, and the installed program's test runs it as another user for that.
      if (geteuid() == 0) QSKIP("root may write into a read-only directory");
      QVERIFY(QDir().mkpath(program));
      QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    }
    const ProgramDirectories chosen = chooseProgramDirectories(program);
    QCOMPARE(fromStored(chosen.settings), user_.filePath("config/Netskim"));
    QCOMPARE(fromStored(chosen.pages), user_.filePath("cache/Netskim"));
    QVERIFY(QFileInfo(user_.filePath("config/Netskim")).isDir());
    QVERIFY(QFileInfo(user_.filePath("cache/Netskim")).isDir());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
};

NETSKIM_TEST_MAIN(ProgramDirectoriesTest)
#include "program_directories_test.moc"
