#pragma once

#include <QString>
#include <QStringList>

namespace netskim {

// Where a file shipped with the program may stand, in the order looked at: `besideProgram`
// from the program's directory (the build tree, the demo folder), then `fromInstalledProgram`,
// the path an install gives it from the installed program's directory ("../share/...").
QStringList shippedFileLocations(const QString& programDirectory, const QString& besideProgram,
                                 const QString& fromInstalledProgram);

}  // namespace netskim
