#include "app/system_report.h"

namespace netskim {
namespace {

// One value on one line: a line break or another control character would split the fact or
// hide part of it.
std::string oneLine(const std::string& value) {
  std::string line;
  line.reserve(value.size());
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      line += "\xEF\xBF\xBD";
    else
      line += c;
  }
  return line;
}

void addLine(std::string& text, const char* what, const std::string& value) {
  text += what;
  text += ": ";
  text += value.empty() ? std::string("unknown") : oneLine(value);
  text += '\n';
}

}  // namespace

std::string systemReportText(const SystemReport& report) {
  std::string text;
  addLine(text, "Netskim", report.programVersion);
  addLine(text, "Qt", report.qtVersion == report.qtBuildVersion || report.qtBuildVersion.empty()
                          ? report.qtVersion
                          : report.qtVersion + " (built with " + report.qtBuildVersion + ")");
  addLine(text, "Window system", report.platform);
  addLine(text, "System", report.system);
  addLine(text, "Kernel", report.kernel);
  addLine(text, "Architecture", report.architecture);
  addLine(text, "Settings folder", report.settingsFolder);
  addLine(text, "Pages folder", report.pagesFolder);
  text += "Live search: ";
  text += report.liveSearch.empty() ? std::string("off") : "on, " + oneLine(report.liveSearch);
  text += '\n';
  return text;
}

}  // namespace netskim
