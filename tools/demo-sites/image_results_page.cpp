#include "tools/demo-sites/image_results_page.h"

#include <algorithm>
#include <cstdint>

#include "tools/demo-sites/corpus_search.h"
#include "tools/demo-sites/query_text.h"
#include "tools/demo-sites/web_results_page.h"

namespace netskim::demo {
namespace {

// The head, the site's name and the search box: no bold tags and no thumbnail marker.
std::string pageTop(const std::vector<std::string>& words) {
  const std::string echoed = htmlEscape(joinWords(words));
  std::string top = "<html><head>\n<title>";
  top += echoed.empty() ? std::string("Demo Image Search") : echoed + " - Demo Image Search";
  top +=
      "</title>\n"
      "<style><!--\nbody,td,a,font{font-family:arial,sans-serif}\n--></style>\n"
      "</head>\n"
      "<body bgcolor=#ffffff text=#000000 link=#0000cc vlink=#551a8b>\n"
      "<form name=gs method=GET action=/images>\n"
      "<font size=6 color=#3366cc>Demo Image Search</font><br>\n"
      "<input type=hidden name=num value=10><input type=text name=q size=41 value=\"";
  top += echoed;
  top += "\"> <input type=submit value=\"Search Images\">\n</form>\n";
  return top;
}

const char kPageEnd[] =
    "<br clear=all>\n"
    "<center><font size=-1>Demo Image Search draws its pictures itself; "
    "nothing here comes from the internet.</font></center>\n"
    "</body></html>\n";

std::string countLine(const ImageResultsView& view) {
  const int last = view.firstNumber + static_cast<int>(view.rows.size()) - 1;
  return "<table width=100% border=0 cellpadding=0 cellspacing=0 bgcolor=#e5ecf9><tr>\n"
         "<td nowrap><font size=+1>&nbsp;Images</font></td>\n"
         "<td align=right nowrap><font size=-1>Results <b>" +
         std::to_string(view.firstNumber) + "</b> - <b>" + std::to_string(last) +
         "</b> of about <b>" + view.countText + "</b>. Search took <b>" + view.timeText +
         "</b> seconds.&nbsp;</font></td>\n</tr></table>\n";
}

std::string imageCell(const Entry& entry, std::string_view imageHost) {
  const std::string address = pictureAddress(imageHost, entry);
  return "<td align=center valign=bottom width=20%><a href=/imgres?imgurl=http://" + address +
         "&imgrefurl=" + entry.address + "><img src=/images?q=tbn:" + entry.name + ":" +
         address + " width=100 height=75 border=1></a><br>\n<font size=-1>" +
         htmlEscape(entry.name) + ".svg<br>400 x 300 pixels - 1k<br>\n<font color=#008000>" +
         std::string(imageHost) + "</font></font></td>\n";
}

// A name fits the card: long ones are written smaller.
std::string card(std::string_view name, int width, int height, int fontSize) {
  const int fitting = width * 17 / 10 / std::max<int>(1, static_cast<int>(name.size()));
  fontSize = std::min(fontSize, std::max(fitting, 6));
  const int hue = static_cast<int>(stableHash(name) % 360);
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\"><rect width=\"" + w + "\" height=\"" + h +
         "\" rx=\"" + std::to_string(height / 10) + "\" fill=\"hsl(" + std::to_string(hue) +
         ",55%,45%)\"/><text x=\"50%\" y=\"55%\" font-family=\"sans-serif\" font-size=\"" +
         std::to_string(fontSize) + "\" text-anchor=\"middle\" fill=\"#ffffff\">" +
         htmlEscape(name) + "</text></svg>\n";
}

}  // namespace

std::string pictureAddress(std::string_view imageHost, const Entry& entry) {
  return std::string(imageHost) + "/pictures/" + entry.name + ".svg";
}

std::string thumbnailPicture(std::string_view name) { return card(name, 100, 75, 14); }

std::string fullPicture(std::string_view name) { return card(name, 400, 300, 40); }

std::string noImagesPage(const std::vector<std::string>& words) {
  return pageTop(words) + "<p>Your search - <b>" + htmlEscape(joinWords(words)) +
         "</b> - did not match any images.</p>\n" + kPageEnd;
}

std::string imageSearchFormPage() { return pageTop({}) + kPageEnd; }

std::string renderImageResultsPage(const ImageResultsView& view) {
  if (view.rows.empty()) return noImagesPage(view.words);
  std::string page = pageTop(view.words) + countLine(view);
  page += "<table align=center border=0 cellpadding=5 cellspacing=0 width=100%>\n<tr>\n";
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    if (i > 0 && i % 5 == 0) page += "</tr>\n<tr>\n";
    page += imageCell(view.rows[i], view.imageHost);
  }
  page += "</tr>\n</table>\n";
  page += kPageEnd;
  return page;
}

std::string imageResultsPage(const Corpus& corpus, std::string_view q, int start,
                             std::string_view imageHost) {
  ImageResultsView view;
  view.words = queryWords(q);
  view.imageHost = imageHost;
  const std::vector<Entry> found = searchCorpus(corpus, view.words);
  const std::size_t first = start > 0 ? static_cast<std::size_t>(start) : 0;
  view.rows = matchesFrom(found, first, kImagesPerPage);
  if (view.rows.empty()) return noImagesPage(view.words);
  view.firstNumber = static_cast<int>(first) + 1;
  view.countText = withThousandsSeparators(static_cast<long long>(found.size()));
  view.timeText = searchTimeText(view.words);
  return renderImageResultsPage(view);
}

std::string imageResultsPage(std::vector<Entry> rows, std::string countText,
                             std::string timeText, std::string_view imageHost) {
  ImageResultsView view;
  view.rows = std::move(rows);
  view.countText = std::move(countText);
  view.timeText = std::move(timeText);
  view.imageHost = imageHost;
  return renderImageResultsPage(view);
}

}  // namespace netskim::demo
