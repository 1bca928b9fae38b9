#include "process_tree.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace netskim::bench {
namespace {

struct ProcessStat {
  char state = '?';
  pid_t parent = 0;
};

// From /proc/<pid>/stat: "pid (name) state ppid ...", where the name may hold blanks and
// parentheses, so the fields are read after the last ')'.
std::optional<ProcessStat> readStat(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  const size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 1));
  ProcessStat stat;
  if (!(fields >> stat.state >> stat.parent)) return std::nullopt;
  return stat;
}

}  // namespace

std::vector<pid_t> processTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  if (DIR* proc = opendir("/proc")) {
    while (const dirent* entry = readdir(proc)) {
      char* end = nullptr;
      const long pid = std::strtol(entry->d_name, &end, 10);
      if (pid <= 0 || *end != '\0') continue;
      if (const auto stat = readStat(static_cast<pid_t>(pid)))
        children.emplace(stat->parent, static_cast<pid_t>(pid));
    }
    closedir(proc);
  }
  std::vector<pid_t> tree = {root};
  for (size_t i = 0; i < tree.size(); ++i) {
    const auto [from, to] = children.equal_range(tree[i]);
    for (auto child = from; child != to; ++child) tree.push_back(child->second);
  }
  return tree;
}

namespace {

// The sum of the values of `keys` in the process's /proc/<pid>/smaps_rollup, in KiB; nothing
// when none of them is there.
std::optional<long> rollupKiB(pid_t process, std::initializer_list<std::string_view> keys) {
  std::ifstream file("/proc/" + std::to_string(process) + "/smaps_rollup");
  std::string key;
  std::optional<long> sum;
  while (file >> key) {
    long kib = 0;
    if (std::find(keys.begin(), keys.end(), key) != keys.end() && file >> kib)
      sum = sum.value_or(0) + kib;
    file.ignore(1 << 12, '\n');
  }
  return sum;
}

}  // namespace

std::optional<long> proportionalSetKiB(pid_t process) { return rollupKiB(process, {"Pss:"}); }

std::optional<long> privateKiB(pid_t process) {
  return rollupKiB(process, {"Private_Dirty:"});
}

bool isRunning(pid_t process) {
  const auto stat = readStat(process);
  return stat && stat->state != 'Z';
}

}  // namespace netskim::bench
