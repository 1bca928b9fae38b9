#pragma once

// Builds catalogue result pages in the layout the parser reads: the count and the range of
// rows ("Found: <b>83</b> programs <b>26 - 50</b>"), the "main loop" marker, then one table
// row per program.

#include <string>
#include <vector>

namespace netskim::fixtures {

struct Program {
  std::string name;
  std::string description = "A program";
  std::string os = "Linux";
  std::string size = "120 KB";
  std::string licence = "Free";
  std::string link = "/redir?pid=1&destUrl=http%3A%2F%2Fwww.cat.test%2Fprogram%2Fone.html";
  // Marked "Editors' pick" between the name and the description.
  bool pick = false;
};

// `count` programs named "program1" ..., each with a link of its own.
inline std::vector<Program> programs(int count) {
  std::vector<Program> list;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    list.push_back({"program" + n, "Program number " + n, "Linux", n + " KB", "Free",
                    "/redir?pid=" + n + "&destUrl=http%3A%2F%2Fwww.cat.test%2Fprogram%2F" + n +
                        ".html"});
  }
  return list;
}

struct CataloguePage {
  std::vector<Program> programs = {};
  std::string count = "3";
  // The range the page says it lists; empty: "1 - <number of programs>".
  std::string range = {};
};

inline std::string programRow(const Program& p) {
  return "<tr><td><b>" + p.name + "</b>" +
         (p.pick ? " <span class=\"pick\">Editors' pick</span>" : "") +
         "<br><span class=\"desc\">" + p.description + "</span><br><font size=-1><b>OS:</b>" +
         p.os + " <b>File size:</b>" + p.size + "<br><b>License:</b>" + p.licence +
         "<br><a href=\"" + p.link + "\">Download Now</a></font></td></tr>\n";
}

inline std::string cataloguePage(const CataloguePage& page) {
  const std::string range =
      page.range.empty() ? "1 - " + std::to_string(page.programs.size()) : page.range;
  std::string html = "<html><head><title>Catalogue</title></head><body>\n<p>Found: <b>" +
                     page.count + "</b> programs <b>" + range + "</b></p>\n<table>\n" +
                     "<!-- main loop -->\n";
  for (const Program& p : page.programs) html += programRow(p);
  return html + "</table></body></html>\n";
}

}  // namespace netskim::fixtures
