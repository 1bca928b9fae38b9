#include "process_tree.h"

#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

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

std::optional<long> proportionalSetKiB(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/smaps_rollup");
  std::string key;
  long kib = 0;
  while (file >> key) {
    if (key == "Pss:" && file >> kib) return kib;
    file.ignore(1 << 12, '\n');
  }
  return std::nullopt;
}

bool isRunning(pid_t process) {
  const auto stat = readStat(process);
  return stat && stat->state != 'Z';
}

}  // namespace netskim::bench
