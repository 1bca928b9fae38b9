#pragma once

// Builds result pages of the file search in the layout the parser reads: the search form,
// then a table of files (size in bold, then the linked path), then a table of directories
// (the "&lt;dir&gt;" mark, a link whose query names the path, the name in bold).

#include <string>
#include <vector>

namespace netskim::fixtures {

struct FtpFile {
  std::string name;
  std::string path;
  std::string size;
};

struct FtpDirectory {
  std::string name;
  std::string path;
};

// `count` files "file1.tar.gz" ... on one server, sizes 1001, 1002, ...
inline std::vector<FtpFile> ftpFiles(int count) {
  std::vector<FtpFile> files;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    files.push_back({"file" + n + ".tar.gz", "ftp://ftp.one.test/pub/file" + n + ".tar.gz",
                     std::to_string(1000 + i)});
  }
  return files;
}

inline std::vector<FtpDirectory> ftpDirectories(int count) {
  std::vector<FtpDirectory> directories;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    directories.push_back({"dir" + n, "ftp://ftp.two.test/pub/dir" + n + "/"});
  }
  return directories;
}

inline std::string fileRow(const FtpFile& file) {
  return "<tr><td align=right><b>   " + file.size + " </b></td><td><a href=" + file.path +
         " class=file>" + file.name + "</a></td></tr>\n";
}

inline std::string directoryRow(const FtpDirectory& directory) {
  return "<tr><td>&lt;dir&gt; <a href=/cgi-bin/s?t=d&q=" + directory.path +
         " class=dir>open</a></td><td><b>" + directory.name + "</b></td></tr>\n";
}

inline std::string fileResultsPage(const std::vector<FtpFile>& files,
                                   const std::vector<FtpDirectory>& directories = {}) {
  std::string html =
      "<html><head><title>FTP search results</title></head><body>\n"
      "<form action=/cgi-bin/s method=get><input name=q size=30> "
      "<input type=submit value=Search></form>\n<table border=0 cellpadding=2>\n";
  for (const FtpFile& file : files) html += fileRow(file);
  html += "</table>\n<table border=0 cellpadding=2>\n";
  for (const FtpDirectory& directory : directories) html += directoryRow(directory);
  return html + "</table>\n</body></html>\n";
}

inline const std::string kNothingFoundPage =
    "<html><body><p>Sorry, that name was not found on any FTP server we know.</p></body></html>\n";

}  // namespace netskim::fixtures
