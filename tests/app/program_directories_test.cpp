// Where the program keeps its settings file, its generated pages and its search history: an
// installed program in the user's configuration, cache and data directories, a program in a
// folder of its own beside itself while it can write there.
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
    qputenv("XDG_DATA_HOME", QFile::encodeName(user_.filePath("data")));
  }

  void keepsToTheProgramsDirectoryWhileItCanBeWritten() {
    QTemporaryDir program;
    const ProgramDirectories chosen = chooseProgramDirectories(program.path());
    QCOMPARE(fromStored(chosen.settings), program.path());
    QCOMPARE(fromStored(chosen.pages), program.path());
    QCOMPARE(fromStored(chosen.data), program.path());
    // The try leaves nothing behind, and nothing is made for the user.
    QCOMPARE(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
    QVERIFY(!QFileInfo::exists(user_.filePath("config")));
    QVERIFY(!QFileInfo::exists(user_.filePath("data")));
  }

  // A prefix the user may write to (~/.local, or any as root) is still an install: nothing
  // goes into its bin/. A folder that only looks like half of an install is a folder.
  void anInstalledProgramUsesTheUsersDirectoriesEvenWhereItCouldWrite_data() {
    QTest::addColumn<QString>("programDirectory");
    QTest::addColumn<QString>("dataDirectory");
    QTest::addColumn<bool>("installed");
    const InstallLayout layout = installLayout();
    const QString bin = layout.programDirectoryName;
    const QString data = QDir::cleanPath(bin + "/" + layout.dataFromProgram);
    QTest::newRow("installed") << bin << data << true;
    QTest::newRow("bin without the data directory") << bin << QString() << false;
    QTest::newRow("the data directory beside another folder")
        << QStringLiteral("netskim-folder") << data << false;
    QTest::newRow("a folder of its own") << QStringLiteral("netskim-folder") << QString()
                                         << false;
  }

  void anInstalledProgramUsesTheUsersDirectoriesEvenWhereItCouldWrite() {
    QFETCH(QString, programDirectory);
    QFETCH(QString, dataDirectory);
    QFETCH(bool, installed);
    QTemporaryDir prefix;
    const QString program = prefix.filePath(programDirectory);
    QVERIFY(QDir().mkpath(program));
    if (!dataDirectory.isEmpty()) QVERIFY(QDir().mkpath(prefix.filePath(dataDirectory)));
    QCOMPARE(isInstalledProgram(program, installLayout()), installed);

    const ProgramDirectories chosen = chooseProgramDirectories(program);
    const QString settings = installed ? user_.filePath("config/Netskim") : program;
    const QString pages = installed ? user_.filePath("cache/Netskim") : program;
    const QString data = installed ? user_.filePath("data/Netskim") : program;
    QCOMPARE(fromStored(chosen.settings), settings);
    QCOMPARE(fromStored(chosen.pages), pages);
    QCOMPARE(fromStored(chosen.data), data);
    // The program's directory is left as it was.
    QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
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
    QCOMPARE(fromStored(chosen.data), user_.filePath("data/Netskim"));
    QVERIFY(QFileInfo(user_.filePath("config/Netskim")).isDir());
    QVERIFY(QFileInfo(user_.filePath("data/Netskim")).isDir());
    QVERIFY(QFileInfo(user_.filePath("cache/Netskim")).isDir());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
};

NETSKIM_TEST_MAIN(ProgramDirectoriesTest)
#include "program_directories_test.moc"
