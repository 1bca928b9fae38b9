#pragma once
// What the start-up benchmark reads of a running program in /proc: the processes it has
// started (the embedded browser's helpers) and how much memory they hold.

#include <sys/types.h>

#include <optional>
#include <vector>

namespace netskim::bench {

// The process and every process below it (children, their children, ...), the process first.
std::vector<pid_t> processTree(pid_t root);

// The proportional set size of the process in KiB ("Pss:" of /proc/<pid>/smaps_rollup): its
// private pages and its share of every page it shares, so that a sum over processes counts
// each page once. Nothing when the process is gone or may not be read.
std::optional<long> proportionalSetKiB(pid_t process);

// The process's private dirty memory in KiB ("Private_Dirty:" of the same file): the pages
// it has written that no other process maps, its own heap and stacks above all. Clean
// private pages are left out: a library's pages count as private while no other process on
// the machine maps them and as shared once one does, so with them the figure moved from run
// to run with whatever else ran. Nothing when it may not be read.
std::optional<long> privateKiB(pid_t process);

// Whether the process is still there (a zombie waiting to be reaped is not).
bool isRunning(pid_t process);

}  // namespace netskim::bench
