#include "app/program_directories.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace netskim {
namespace {

// The user's directory of the kind, made when missing. A directory that cannot be made is
// handed on all the same: the settings are then not kept and the pages not written, as in a
// program directory that cannot be written, and the program still starts.
std::string userDirectory(QStandardPaths::StandardLocation kind) {
  const QString directory = QStandardPaths::writableLocation(kind);
  QDir().mkpath(directory);
  return QFile::encodeName(directory).toStdString();
}

}  // namespace

InstallLayout installLayout() {
  // NETSKIM_INSTALL_PROGRAM_DIRECTORY_NAME and NETSKIM_INSTALLED_DATA_DIRECTORY are set by the
  // build from its install directories.
  return {QStringLiteral(NETSKIM_INSTALL_PROGRAM_DIRECTORY_NAME),
          QStringLiteral(NETSKIM_INSTALLED_DATA_DIRECTORY)};
}

bool isInstalledProgram(const QString& programDirectory, const InstallLayout& layout) {
  const QDir program(programDirectory);
  return program.dirName() == layout.programDirectoryName &&
         QFileInfo(program.filePath(layout.dataFromProgram)).isDir();
}

bool canMakeFilesIn(const QString& directory) {
  // Removed again when it goes out of scope.
  QTemporaryFile probe(directory + QStringLiteral("/.netskim-write-test-XXXXXX"));
  return probe.open();
}

ProgramDirectories chooseProgramDirectories(const QString& programDirectory,
                                            const InstallLayout& layout) {
  if (!isInstalledProgram(programDirectory, layout) && canMakeFilesIn(programDirectory)) {
    const std::string own = QFile::encodeName(programDirectory).toStdString();
    return {own, own, own};
  }
  return {userDirectory(QStandardPaths::AppConfigLocation),
          userDirectory(QStandardPaths::CacheLocation),
          userDirectory(QStandardPaths::AppDataLocation)};
}

}  // namespace netskim
