#pragma once

// Builds image result pages in the layout the parser reads: the count and time line, then one
// cell per thumbnail "<img src=/images?q=tbn:ID:ADDRESS width=...>".

#include <string>
#include <vector>

namespace netskim::fixtures {

inline std::string thumbnailCell(const std::string& id, const std::string& address) {
  return "<td><a href=/imgres?imgurl=http://" + address + "><img src=/images?q=tbn:" + id + ":" +
         address + " width=100 height=75></a><br>" + id + "</td>\n";
}

// `count` names the total after "</b> of about <b>"; empty leaves the count line out.
inline std::string imageResultPage(const std::vector<std::string>& addresses,
                                   const std::string& count = "1,234",
                                   const std::string& time = "0.27") {
  std::string html = "<html><head><title>Images</title></head><body>\n";
  if (!count.empty())
    html += "Results <b>1</b> - <b>10</b> of about <b>" + count + "</b>. Search took <b>" +
            time + "</b> seconds.\n";
  html += "<table><tr>\n";
  int id = 0;
  for (const std::string& address : addresses)
    html += thumbnailCell("id" + std::to_string(++id), address);
  return html + "</tr></table></body></html>\n";
}

// Image addresses "www.site.test/pictures/N.jpg" for N from 1 to count.
inline std::vector<std::string> imageAddresses(int count) {
  std::vector<std::string> addresses;
  for (int i = 1; i <= count; ++i)
    addresses.push_back("www.site.test/pictures/" + std::to_string(i) + ".jpg");
  return addresses;
}

}  // namespace netskim::fixtures
