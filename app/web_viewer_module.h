#pragma once

#include "ui/html_viewer.h"

#include <QString>
#include <QStringList>

namespace netskim {

// Where the embedded browser's module may stand, in the order looked at: beside the program
// (the build tree, the demo folder), then where an install puts it ("lib/netskim/" of the
// prefix whose "bin" holds the program).
QStringList webViewerModuleLocations(const QString& programDirectory);

// The image tab's viewers, made by the first module of `locations` that loads. The program
// does not link the embedded browser, whose symbols alone cost a start more time than all the
// rest of it; the module is loaded when the first viewer is asked for, and kept. When none
// loads, each viewer is a line of text in the gallery's place that says why, and ignores what
// it is told.
HtmlViewerFactory webViewerModuleFactory(const QStringList& locations);

}  // namespace netskim
