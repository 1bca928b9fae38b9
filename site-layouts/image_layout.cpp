#include "site-layouts/image_layout.h"

#include "site-layouts/html_text.h"
#include "site-layouts/page_parts.h"
#include "site-layouts/query_text.h"

namespace netskim::sites {
namespace {

// The head, the site's name and the search box: no bold tags and no thumbnail marker.
std::string pageTop(const SiteBrand& brand, const std::vector<std::string>& words) {
  const std::string echoed = htmlEscape(joinWords(words));
  std::string top = "<html><head>\n<title>";
  top += echoed.empty() ? brand.name : echoed + " - " + brand.name;
  top +=
      "</title>\n"
      "<style><!--\nbody,td,a,font{font-family:arial,sans-serif}\n--></style>\n"
      "</head>\n"
      "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b>\n"
      "<form name=gs method=GET action=/images>\n"
      "<font size=6 color=#3366cc>" +
      brand.name +
      "</font><br>\n"
      "<input type=hidden name=num value=10><input type=text name=q size=41 value=\"";
  top += echoed;
  top += "\"> <input type=submit value=\"Search Images\">\n</form>\n";
  return top;
}

std::string pageEnd(const SiteBrand& brand) { return "<br clear=all>\n" + pageFoot(brand); }

std::string imageCell(const ImageCell& cell) {
  return "<td align=center valign=bottom width=20%><a href=/imgres?imgurl=http://" +
         cell.pictureAddress + "&imgrefurl=" + cell.pageAddress + "><img src=/images?q=tbn:" +
         cell.name + ":" + cell.pictureAddress +
         " width=" + std::to_string(kThumbnailWidth) + " height=" +
         std::to_string(kThumbnailHeight) + " border=1></a><br>\n<font size=-1>" +
         htmlEscape(cell.caption) +
         "<br>" + htmlEscape(cell.details) + "<br>\n<font color=#008000>" +
         htmlEscape(cell.site) + "</font></font></td>\n";
}

}  // namespace

std::string writeNoImagesPage(const SiteBrand& brand, const std::vector<std::string>& words,
                              const std::string& reason) {
  std::string page = pageTop(brand, words) + "<p>Your search - <b>" +
                     htmlEscape(joinWords(words)) + "</b> - did not match any images.</p>\n";
  if (!reason.empty()) page += "<p>" + reason + "</p>\n";
  return page + pageEnd(brand);
}

std::string writeImageSearchForm(const SiteBrand& brand) {
  return pageTop(brand, {}) + pageEnd(brand);
}

std::string writeImagePage(const ImageLayout& layout) {
  if (layout.cells.empty()) return writeNoImagesPage(layout.brand, layout.words);
  std::string page = pageTop(layout.brand, layout.words) +
                     countLine("Images", layout.firstNumber, layout.cells.size(),
                               layout.countText, layout.timeText);
  page += "<table align=center border=0 cellpadding=5 cellspacing=0 width=100%>\n<tr>\n";
  for (std::size_t i = 0; i < layout.cells.size(); ++i) {
    if (i > 0 && i % 5 == 0) page += "</tr>\n<tr>\n";
    page += imageCell(layout.cells[i]);
  }
  page += "</tr>\n</table>\n";
  page += pageEnd(layout.brand);
  return page;
}

}  // namespace netskim::sites
