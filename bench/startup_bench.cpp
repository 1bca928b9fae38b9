// Start-up against a bare Qt program holding one QWebEngineView (bare_web_view): both are
// launched several times in turns, headless, and each launch gives the time from launch to
// the window shown and the memory held once it is up.
//
// "Shown" is the first time the window's pixels go to the screen. Qt tells that itself when
// its widget painting category logs at info level ("Flushing <region> of <window>"), so both
// programs are watched the same way from outside, through the environment alone, and
// neither holds any code for it. (Offscreen there is no expose to watch for from outside.)
// Memory is the proportional set size summed over the process and every process it started
// (the embedded browser's helpers), read a while after the window is shown (2 s unless told).
//
// Usage: startup_bench [--rounds=N] [--settle-ms=M]
#include "command_line_option.h"
#include "process_tree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace netskim::bench;

namespace {

// The line Qt logs when it hands a window's pixels to the screen.
constexpr char kShownLine[] = "qt.widgets.painting: Flushing Q";
constexpr int kGiveUpMs = 60000;

struct Launch {
  double shownMs = 0;
  long memoryKiB = 0;
  int processes = 0;
  int unreadable = 0;
};

struct Program {
  const char* name;
  QString path;
  QString directory;
  std::vector<Launch> launches;
};

// `home` takes the user's data, cache and configuration directories, where the browser keeps
// its profile: the benchmark leaves the user's own alone.
QProcessEnvironment headless(const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
    environment.insert(name, QDir(home).filePath(name));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  // The browser's sandbox cannot run as root.
  if (geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  environment.insert("QT_LOGGING_RULES", "qt.widgets.painting.info=true");
  environment.insert("QT_MESSAGE_PATTERN", "%{category}: %{message}");
  environment.insert("QT_FORCE_STDERR_LOGGING", "1");
  return environment;
}

// Reads what the program logs until `done` says so or the program ends; false when it ended
// or the time ran out first.
template <typename Done>
bool readLog(QProcess& process, QByteArray& pending, const QElapsedTimer& clock, Done done) {
  while (process.state() == QProcess::Running && clock.elapsed() < kGiveUpMs) {
    process.waitForReadyRead(20);
    pending += process.readAllStandardError();
    for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
      if (done(pending.left(end))) return true;
    if (done(QByteArray())) return true;
  }
  return false;
}

void stop(QProcess& process, const std::vector<pid_t>& tree) {
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
  // The browser's helpers end when the program has gone; the next launch waits for them.
  QElapsedTimer clock;
  clock.start();
  for (pid_t helper : tree) {
    while (isRunning(helper) && clock.elapsed() < 5000) usleep(10000);
    if (isRunning(helper)) ::kill(helper, SIGKILL);
  }
}

std::optional<Launch> launch(const Program& program, const QProcessEnvironment& environment,
                             int settleMs) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(program.directory);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setReadChannel(QProcess::StandardError);
  QElapsedTimer clock;
  clock.start();
  process.start(program.path, {});
  if (!process.waitForStarted(10000)) return std::nullopt;

  Launch result;
  QByteArray pending;
  const bool shown = readLog(process, pending, clock, [&](const QByteArray& line) {
    if (!line.startsWith(kShownLine)) return false;
    result.shownMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return true;
  });
  if (shown) {
    // Keep reading, so that the program never waits on a full pipe.
    const qint64 readAt = clock.elapsed() + settleMs;
    readLog(process, pending, clock, [&](const QByteArray&) { return clock.elapsed() >= readAt; });
  }
  const std::vector<pid_t> tree = processTree(static_cast<pid_t>(process.processId()));
  for (pid_t each : tree) {
    if (const std::optional<long> kib = proportionalSetKiB(each))
      result.memoryKiB += *kib;
    else
      ++result.unreadable;
  }
  result.processes = static_cast<int>(tree.size());
  stop(process, tree);
  if (!shown) return std::nullopt;
  return result;
}

double fastestShownMs(const Program& program) {
  double fastest = program.launches.front().shownMs;
  for (const Launch& each : program.launches) fastest = std::min(fastest, each.shownMs);
  return fastest;
}

double medianMemoryKiB(const Program& program) {
  std::vector<long> memory;
  for (const Launch& each : program.launches) memory.push_back(each.memoryKiB);
  std::sort(memory.begin(), memory.end());
  const size_t middle = memory.size() / 2;
  return memory.size() % 2 ? double(memory[middle])
                           : (double(memory[middle - 1]) + double(memory[middle])) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds =
      std::max(1, netskim::bench::numberOption(app.arguments(), "--rounds", 7));
  const int settleMs = netskim::bench::numberOption(app.arguments(), "--settle-ms", 2000);

  // The program in a scratch directory of its own, with its own settings file (proxy off),
  // where it writes its blank page as it does beside itself.
  QTemporaryDir scratch;
  const QString copy = QDir(scratch.path()).filePath("netskim");
  QFile settings(QDir(scratch.path()).filePath("Netskim.ini"));
  if (!QFile::copy(QStringLiteral(NETSKIM_PROGRAM), copy) || !settings.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "startup_bench: cannot lay out %s\n", qPrintable(scratch.path()));
    return 1;
  }
  settings.write("[ProxySwitch]\nValue=off\n");
  settings.close();
  QTemporaryDir bareDirectory;
  QTemporaryDir home;
  const QProcessEnvironment environment = headless(home.path());
  std::vector<Program> programs = {
      {"bare QWebEngineView", QStringLiteral(NETSKIM_BARE_WEB_VIEW), bareDirectory.path(), {}},
      {"netskim", copy, scratch.path(), {}}};

  std::printf("%-20s %5s %12s %12s %10s\n", "program", "round", "shown (ms)", "memory (MiB)",
              "processes");
  for (int round = 1; round <= rounds; ++round) {
    // Each goes first in every other round, so that neither always meets a warmer machine.
    for (int turn = 0; turn < 2; ++turn) {
      Program& program = programs[static_cast<size_t>((round + turn) % 2)];
      const std::optional<Launch> result = launch(program, environment, settleMs);
      if (!result) {
        std::fprintf(stderr, "startup_bench: %s showed no window\n", program.name);
        return 1;
      }
      program.launches.push_back(*result);
      std::printf("%-20s %5d %12.1f %12.1f %10d%s\n", program.name, round, result->shownMs,
                  double(result->memoryKiB) / 1024, result->processes,
                  result->unreadable ? " (some not readable)" : "");
    }
  }

  const Program& bare = programs[0];
  const Program& ours = programs[1];
  std::printf("Start-up, launch to window shown (fastest of %d, %.1f / %.1f ms) / bare "
              "QWebEngineView: %.3gx (aim: at most 0.3x)\n",
              rounds, fastestShownMs(ours), fastestShownMs(bare),
              fastestShownMs(ours) / fastestShownMs(bare));
  std::printf("Memory %d ms after the window is shown, PSS of the process tree (median of %d, "
              "%.1f / %.1f MiB) / bare QWebEngineView: %.3gx (aim: at most 0.5x)\n",
              settleMs, rounds, medianMemoryKiB(ours) / 1024, medianMemoryKiB(bare) / 1024,
              medianMemoryKiB(ours) / medianMemoryKiB(bare));
  return 0;
}
