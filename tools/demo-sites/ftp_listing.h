#pragma once
// The FTP servers the demo file search knows, made up from the corpus: every package has a
// directory "ftp://SERVER/pub/SECTION/NAME/" on one of a few servers under ".test", holding its
// archive, the archive's signature and a second archive form. Versions, sizes, servers and
// sections come from the package name alone, so a package lies in the same place on every run.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-sites/corpus.h"

namespace netskim::demo {

// The made-up servers, all under the reserved ".test" domain.
inline constexpr std::string_view kFtpServers[] = {"ftp.mirror-one.test", "ftp.archive-two.test",
                                                   "ftp.depot-three.test", "ftp.vault-four.test"};

struct FtpFile {
  std::string name;  // the last part of the path: "hello-2.10.3.tar.gz"
  std::string path;  // "ftp://ftp.mirror-one.test/pub/utils/hello/hello-2.10.3.tar.gz"
  std::uint64_t size = 0;  // in bytes
  bool operator==(const FtpFile&) const = default;
};

struct FtpDirectory {
  std::string name;  // "hello"
  std::string path;  // "ftp://ftp.mirror-one.test/pub/utils/hello/", with the closing "/"
  bool operator==(const FtpDirectory&) const = default;
};

// Files and directories, each in listing order: package by package, in corpus order.
struct FtpListing {
  std::vector<FtpFile> files;
  std::vector<FtpDirectory> directories;
  std::size_t size() const { return files.size() + directories.size(); }
  bool operator==(const FtpListing&) const = default;
};

// The listing of the corpus. Packages whose name holds anything but letters, digits, ".", "_",
// "+" and "-", or holds "class", are left out: the result pages write names and paths as they
// are, and the program's reading of a row stops at the first "class".
FtpListing ftpListing(const Corpus& corpus);

// The files and directories whose name holds every word, ASCII letter case ignored. No words:
// nothing, as for an empty search.
FtpListing entriesNamed(const FtpListing& listing, const std::vector<std::string>& words);

// The files of the directory at `path` ("ftp://.../NAME/"); none for a path the listing lacks.
FtpListing directoryContents(const FtpListing& listing, std::string_view path);

// The `count` entries from the `first` on (from 0), counting all files before all directories;
// fewer at the end, none from the end on.
FtpListing entriesFrom(const FtpListing& entries, std::size_t first, std::size_t count);

}  // namespace netskim::demo
