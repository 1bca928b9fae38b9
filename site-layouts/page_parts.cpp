#include "site-layouts/page_parts.h"

namespace netskim::sites {

std::string pageFoot(const SiteBrand& brand) {
  return "<center><font size=-1>" + brand.footNote + "</font></center>\n</body></html>\n";
}

std::string countLine(std::string_view kind, int firstNumber, std::size_t shown,
                      const std::string& countText, const std::string& timeText,
                      const std::string& cameSoFar) {
  const int last = firstNumber + static_cast<int>(shown) - 1;
  std::string line =
      "<table width=100% border=0 cellpadding=0 cellspacing=0 bgcolor=#e5ecf9><tr>\n"
      "<td nowrap><font size=+1>&nbsp;";
  line += kind;
  line += "</font></td>\n<td align=right nowrap><font size=-1>Results <b>";
  line += std::to_string(firstNumber) + "</b> - <b>" + std::to_string(last);
  line += "</b> of about <b>" + countText + "</b>";
  if (!cameSoFar.empty()) line += ", <i>" + cameSoFar + "</i> so far";
  line += ". Search took <b>" + timeText;
  line += "</b> seconds.&nbsp;</font></td>\n</tr></table>\n";
  return line;
}

}  // namespace netskim::sites
