#include "ui/browser_messages.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstring>

namespace netskim {
namespace {

QtMessageHandler passedOn = nullptr;
bool browserLinesShown = false;

// The browser's lines that come through Qt's default category, word for word.
constexpr std::array<const char*, 2> kBrowserLines = {
    "No suitable graphics backend found",
    "Sandboxing disabled by user.",
};

bool isBrowserLine(const QMessageLogContext& context, const QString& message) {
  // Every console line of a page goes through this category; the program's own pages keep
  // theirs to themselves, so what comes is the browser's.
  if (context.category != nullptr && std::strcmp(context.category, "js") == 0) return true;
  if (context.category != nullptr && std::strcmp(context.category, "default") != 0) return false;
  // Some come with a line break of their own.
  const QString line = message.trimmed();
  for (const char* each : kBrowserLines)
    if (line == QLatin1String(each)) return true;
  return false;
}

void route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!browserLinesShown && type != QtFatalMsg && isBrowserLine(context, message)) return;
  if (passedOn != nullptr) passedOn(type, context, message);
}

}  // namespace

void routeBrowserMessages(bool shown) {
  browserLinesShown = shown;
  static const bool installed = [] {
    passedOn = qInstallMessageHandler(route);
    return true;
  }();
  (void)installed;
}

}  // namespace netskim
