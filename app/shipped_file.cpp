#include "app/shipped_file.h"

#include <QDir>

namespace netskim {

QStringList shippedFileLocations(const QString& programDirectory, const QString& besideProgram,
                                 const QString& fromInstalledProgram) {
  const QDir program(programDirectory);
  return {QDir::cleanPath(program.filePath(besideProgram)),
          QDir::cleanPath(program.filePath(fromInstalledProgram))};
}

}  // namespace netskim
