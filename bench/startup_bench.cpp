// Start-up as a user sees it, on an X display of the benchmark's own (Xvfb, Qt's xcb
// platform): the program against two yardsticks built beside it, a bare Qt program holding
// one QWebEngineView (bare_web_view) and an empty Qt window with the program's frame (menu
// bar, toolbar, five tab pages, status bar: empty_qt_window). They are launched in turns,
// each first in its share of the rounds, and each launch gives the time from exec to the
// first paint of its window and the memory held a while after it.
//
// "First paint" is the first time the window's pixels go to the screen. Qt tells that itself
// when its widget painting category logs at info level ("Flushing <region> of <window>"), so
// the three programs are watched the same way from outside, through the environment alone,
// and none holds any code for it. Memory is summed over the process and every process it
// started (the embedded browser's helpers), read a while after the first paint (2 s unless
// told): the proportional set size, and the private dirty memory (pages this tree wrote and
// no other process maps), the figure that holds from run to run: clean private pages, a
// library's code read by this tree alone, come and go with what else maps it.
//
// Then, for the program, the image tab as a user brings it up: Ctrl+Tab to the second tab,
// and the time from the Ctrl+Tab that brings the image tab to its first paint, and to its
// page painted: the gallery's place showing the pixels the browser drew for the viewer's blank
// page, nothing else. The page is as white as the view's own canvas, which shows at once, so
// the browser is told (through its command line, from the environment) to draw pages in its
// forced dark mode: the page the browser paints is dark where the canvas is white, and the
// page's file is the program's own, byte for byte. The gallery's place is the largest area of
// one colour around a point left of the tab's centre (clear of the line of text that may
// stand in the middle of it). It also tells whether the main window kept its X window
// throughout (same id, never unmapped), and the memory a while after.
//
// Usage: startup_bench [--rounds=N] [--settle-ms=M]
#include "command_line_option.h"
#include "process_tree.h"
#include "x_display.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
// ("Flushing top level <region> ...", then, on the raster path, "Flushing <region> of ...").
constexpr char kPaintedLine[] = "qt.widgets.painting: Flushing ";
constexpr int kGiveUpMs = 60000;
constexpr uint32_t kWhite = 0xffffff;
// The gallery's place is far larger than any other white area of the tab (its entry box).
constexpr int kLeastGalleryPixels = 20000;
// A tab's page, far larger than the blink of an entry box's cursor.
constexpr int kLeastTabPixels = 20000;

// The memory of a process tree: proportional (each shared page split among the processes
// that map it, the machine's whole over) and private dirty (pages the tree wrote that no other
// process maps, which hold from run to run).
struct Memory {
  long proportionalKiB = 0;
  long privateKiB = 0;
  int unreadable = 0;
};

struct ImageTab {
  double firstPaintMs = 0;
  double pagePaintedMs = 0;
  bool windowKept = false;
  Memory memory;
};

struct Launch {
  double paintedMs = 0;
  Memory memory;
  int processes = 0;
  std::optional<ImageTab> imageTab;
};

struct Program {
  const char* name;
  QString path;
  QString directory;
  bool hasImageTab;
  std::vector<Launch> launches;
};

// `home` takes the user's data, cache and configuration directories, where the browser keeps
// its profile: the benchmark leaves the user's own alone.
QProcessEnvironment onDisplay(const QString& display, const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
    environment.insert(name, QDir(home).filePath(name));
  environment.insert("DISPLAY", display);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.remove("WAYLAND_DISPLAY");
  // The browser's sandbox cannot run as root.
  if (geteuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
  environment.insert("QT_LOGGING_RULES", "qt.widgets.painting.info=true");
  environment.insert("QT_MESSAGE_PATTERN", "%{category}: %{message}");
  environment.insert("QT_FORCE_STDERR_LOGGING", "1");
  // The browser's own paint of a page, told from the white of the view's canvas.
  const QString flags = environment.value("QTWEBENGINE_CHROMIUM_FLAGS");
  environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                     (flags.isEmpty() ? QString() : flags + ' ') +
                         QStringLiteral("--blink-settings=forceDarkModeEnabled=true"));
  return environment;
}

// The size of the region a "Flushing" line names: "QRegion(x,y wxh)", or for a region of
// several rectangles "QRegion(size=N, bounds=(x,y wxh) ...)", the bounds. 0 for any other line.
int paintedPixels(const QByteArray& line) {
  if (!line.startsWith(kPaintedLine)) return 0;
  const qsizetype region = line.indexOf("QRegion(");
  if (region < 0) return 0;
  const qsizetype bounds = line.indexOf("bounds=(", region);
  const qsizetype from = bounds >= 0 ? bounds + 8 : region + 8;
  int x = 0, y = 0, width = 0, height = 0;
  if (std::sscanf(line.constData() + from, "%d,%d %dx%d", &x, &y, &width, &height) != 4) return 0;
  return width * height;
}

// What a launched program logs, read line by line as it comes.
class Log {
 public:
  Log(QProcess& process, const QElapsedTimer& clock) : process_(process), clock_(clock) {}

  // Reads until a line starts with `prefix`; false when the program ended or the time ran
  // out first.
  bool waitFor(const char* prefix) {
    return read([&](const QByteArray& line) { return line.startsWith(prefix); });
  }
  // Reads until a paint of at least `leastPixels` goes to the screen (more than a blink of an
  // entry box's cursor); false when none came within `ms`.
  bool waitForPaint(int leastPixels, qint64 ms) {
    const qint64 until = clock_.elapsed() + ms;
    return read([&](const QByteArray& line) {
      return paintedPixels(line) >= leastPixels || clock_.elapsed() >= until;
    }) && clock_.elapsed() < until;
  }
  // Reads for `ms`, so that the program never waits on a full pipe meanwhile.
  void readFor(qint64 ms) {
    const qint64 until = clock_.elapsed() + ms;
    read([&](const QByteArray&) { return clock_.elapsed() >= until; });
  }
  // Reads what has come, then whether `done` holds, until it does; false when the program
  // ended or the time ran out first.
  template <typename Done>
  bool until(Done done) {
    return read([&](const QByteArray&) { return done(); }, 5);
  }

 private:
  template <typename Done>
  bool read(Done done, int pollMs = 20) {
    const qint64 giveUp = clock_.elapsed() + kGiveUpMs;
    while (process_.state() == QProcess::Running && clock_.elapsed() < giveUp) {
      process_.waitForReadyRead(pollMs);
      pending_ += process_.readAllStandardError();
      for (qsizetype end; (end = pending_.indexOf('\n')) >= 0; pending_.remove(0, end + 1))
        if (done(pending_.left(end))) {
          pending_.remove(0, end + 1);
          return true;
        }
      if (done(QByteArray())) return true;
    }
    return false;
  }

  QProcess& process_;
  const QElapsedTimer& clock_;
  QByteArray pending_;
};

double mib(long kib) { return double(kib) / 1024; }

double msSince(const QElapsedTimer& clock, qint64 startNs) {
  return double(clock.nsecsElapsed() - startNs) / 1e6;
}

Memory treeMemory(const std::vector<pid_t>& tree) {
  Memory memory;
  for (pid_t each : tree) {
    const std::optional<long> proportional = proportionalSetKiB(each);
    const std::optional<long> owned = privateKiB(each);
    if (!proportional || !owned) {
      ++memory.unreadable;
      continue;
    }
    memory.proportionalKiB += *proportional;
    memory.privateKiB += *owned;
  }
  return memory;
}

// Ctrl+Tab to the second tab, then the Ctrl+Tab that brings the image tab.
std::optional<ImageTab> showImageTab(XDisplay& display, QProcess& process, Log& log,
                                     const QElapsedTimer& clock, int settleMs) {
  const pid_t pid = pid_t(process.processId());
  xcb_window_t window = 0;
  if (!log.until([&] { return (window = display.viewableWindowOf(pid)) != 0; }))
    return std::nullopt;
  // Until the second tab is painted: a key that came before the window took the keyboard is
  // pressed again.
  for (int tries = 0;; ++tries) {
    if (tries == 3) return std::nullopt;
    display.focus(window);
    display.pressControlTab();
    if (log.waitForPaint(kLeastTabPixels, 5000)) break;
  }
  log.readFor(300);

  display.watch(window);
  ImageTab result;
  const qint64 pressed = clock.nsecsElapsed();
  display.pressControlTab();
  if (!log.waitForPaint(kLeastTabPixels, 10000)) return std::nullopt;
  result.firstPaintMs = msSince(clock, pressed);
  // Where the gallery goes, as soon as the tab's first paint is on the screen (in the window
  // the program shows now, should it have made a new one).
  QRect gallery;
  if (!log.until([&] {
        const WindowImage tab = display.image(display.viewableWindowOf(pid));
        if (tab.pixels.empty()) return false;
        gallery = largestArea(tab, tab.at(tab.width / 4, tab.height / 2));
        return gallery.width() * gallery.height() >= kLeastGalleryPixels;
      }))
    return std::nullopt;
  const auto painted = [&] {
    const WindowImage place = display.image(display.viewableWindowOf(pid), gallery);
    return !place.pixels.empty() && place.pixels.front() != kWhite &&
           std::all_of(place.pixels.begin(), place.pixels.end(),
                       [&](uint32_t pixel) { return pixel == place.pixels.front(); });
  };
  if (!log.until(painted)) return std::nullopt;
  result.pagePaintedMs = msSince(clock, pressed);
  log.readFor(settleMs);
  result.windowKept = display.viewableWindowOf(pid) == window && !display.windowWentAway();
  result.memory = treeMemory(processTree(pid));
  return result;
}

void stop(QProcess& process) {
  const std::vector<pid_t> tree = processTree(static_cast<pid_t>(process.processId()));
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

std::optional<Launch> launch(XDisplay& display, const Program& program,
                             const QProcessEnvironment& environment, int settleMs) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(program.directory);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setReadChannel(QProcess::StandardError);
  QElapsedTimer clock;
  clock.start();
  process.start(program.path, {});
  if (!process.waitForStarted(10000)) return std::nullopt;

  Log log(process, clock);
  Launch result;
  std::optional<Launch> outcome;
  if (log.waitFor(kPaintedLine)) {
    result.paintedMs = msSince(clock, 0);
    log.readFor(settleMs);
    const std::vector<pid_t> tree = processTree(static_cast<pid_t>(process.processId()));
    result.memory = treeMemory(tree);
    result.processes = static_cast<int>(tree.size());
    if (program.hasImageTab)
      result.imageTab = showImageTab(display, process, log, clock, settleMs);
    if (!program.hasImageTab || result.imageTab) outcome = result;
  }
  stop(process);
  return outcome;
}

template <typename Value>
double median(std::vector<Value> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? double(values[middle])
                           : (double(values[middle - 1]) + double(values[middle])) / 2;
}

template <typename Get>
std::vector<double> each(const Program& program, Get get) {
  std::vector<double> values;
  for (const Launch& launch : program.launches) values.push_back(double(get(launch)));
  return values;
}

struct Figure {
  double median;
  double fastest;
};

template <typename Get>
Figure figure(const Program& program, Get get) {
  const std::vector<double> values = each(program, get);
  return {median(values), *std::min_element(values.begin(), values.end())};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int rounds = std::max(1, numberOption(app.arguments(), "--rounds", 7));
  const int settleMs = numberOption(app.arguments(), "--settle-ms", 2000);

  QString failure;
  const std::unique_ptr<XDisplay> display = XDisplay::start(&failure);
  if (!display) {
    std::fprintf(stderr, "startup_bench: %s\n", qPrintable(failure));
    return 1;
  }
  // The program in a scratch directory of its own, with its own settings file (proxy off),
  // where it writes its blank page as it does beside itself, and its viewer module beside it.
  QTemporaryDir scratch;
  const QString copy = QDir(scratch.path()).filePath("netskim");
  const QString module = QDir(scratch.path()).filePath(QFileInfo(NETSKIM_WEB_VIEWER).fileName());
  QFile settings(QDir(scratch.path()).filePath("Netskim.ini"));
  if (!QFile::copy(QStringLiteral(NETSKIM_PROGRAM), copy) ||
      !QFile::copy(QStringLiteral(NETSKIM_WEB_VIEWER), module) ||
      !settings.open(QIODevice::WriteOnly)) {
    std::fprintf(stderr, "startup_bench: cannot lay out %s\n", qPrintable(scratch.path()));
    return 1;
  }
  settings.write("[ProxySwitch]\nValue=off\n");
  settings.close();
  QTemporaryDir bareDirectory;
  QTemporaryDir home;
  const QProcessEnvironment environment = onDisplay(display->name(), home.path());
  std::vector<Program> programs = {
      {"bare QWebEngineView", QStringLiteral(NETSKIM_BARE_WEB_VIEW), bareDirectory.path(),
       false, {}},
      {"empty Qt window", QStringLiteral(NETSKIM_EMPTY_QT_WINDOW), bareDirectory.path(), false,
       {}},
      {"netskim", copy, scratch.path(), true, {}}};

  std::printf("On %s (Xvfb, xcb)\n", qPrintable(display->name()));
  std::printf("%-20s %5s %13s %19s %9s | %s\n", "program", "round", "painted (ms)",
              "PSS / private dirty (MiB)", "processes",
              "image tab: painted, page painted (ms), window kept, PSS / private dirty (MiB)");
  for (int round = 1; round <= rounds; ++round) {
    for (size_t turn = 0; turn < programs.size(); ++turn) {
      Program& program = programs[(size_t(round) + turn) % programs.size()];
      // A launch whose keys were lost (no window manager gives the keyboard) is made again.
      std::optional<Launch> result;
      for (int tries = 0; tries < 3 && !result; ++tries)
        result = launch(*display, program, environment, settleMs);
      if (!result) {
        std::fprintf(stderr, "startup_bench: %s showed no window%s\n", program.name,
                     program.hasImageTab ? " or no image tab" : "");
        return 1;
      }
      program.launches.push_back(*result);
      std::printf("%-20s %5d %13.1f %9.1f / %7.1f %9d", program.name, round, result->paintedMs,
                  mib(result->memory.proportionalKiB), mib(result->memory.privateKiB),
                  result->processes);
      if (result->imageTab)
        std::printf(" | %.1f, %.1f, %s, %.1f / %.1f", result->imageTab->firstPaintMs,
                    result->imageTab->pagePaintedMs, result->imageTab->windowKept ? "yes" : "NO",
                    mib(result->imageTab->memory.proportionalKiB),
                    mib(result->imageTab->memory.privateKiB));
      std::printf("%s\n", result->memory.unreadable ? " (some not readable)" : "");
      std::fflush(stdout);
    }
  }

  const Program& bare = programs[0];
  const Program& empty = programs[1];
  const Program& ours = programs[2];
  const auto painted = [](const Launch& l) { return l.paintedMs; };
  const auto proportional = [](const Launch& l) { return mib(l.memory.proportionalKiB); };
  const auto owned = [](const Launch& l) { return mib(l.memory.privateKiB); };
  const Figure oursPainted = figure(ours, painted), barePainted = figure(bare, painted),
               emptyPainted = figure(empty, painted);
  std::printf("Start-up, exec to the first paint (median / fastest of %d): netskim %.1f / %.1f "
              "ms, bare QWebEngineView %.1f / %.1f ms, empty Qt window %.1f / %.1f ms\n",
              rounds, oursPainted.median, oursPainted.fastest, barePainted.median,
              barePainted.fastest, emptyPainted.median, emptyPainted.fastest);
  std::printf("Start-up / bare QWebEngineView: %.3gx median, %.3gx fastest (aim: at most 0.3x)\n",
              oursPainted.median / barePainted.median, oursPainted.fastest / barePainted.fastest);
  std::printf("Start-up / empty Qt window: %.3gx median, %.3gx fastest (aim: at most 1.3x)\n",
              oursPainted.median / emptyPainted.median,
              oursPainted.fastest / emptyPainted.fastest);
  const double oursMemory = figure(ours, proportional).median;
  const double bareMemory = figure(bare, proportional).median;
  const double emptyMemory = figure(empty, proportional).median;
  const double oursPrivate = figure(ours, owned).median;
  const double barePrivate = figure(bare, owned).median;
  const double emptyPrivate = figure(empty, owned).median;
  std::printf("Memory %d ms after the first paint, PSS of the process tree (median): netskim "
              "%.1f MiB, bare QWebEngineView %.1f MiB, empty Qt window %.1f MiB; netskim / "
              "bare QWebEngineView: %.3gx (aim: at most 0.5x), / empty Qt window: %.3gx\n",
              settleMs, oursMemory, bareMemory, emptyMemory, oursMemory / bareMemory,
              oursMemory / emptyMemory);
  std::printf("  private dirty memory of the process tree (median): netskim %.1f MiB, bare "
              "QWebEngineView %.1f MiB, empty Qt window %.1f MiB; netskim / bare "
              "QWebEngineView: %.3gx, / empty Qt window: %.3gx\n",
              oursPrivate, barePrivate, emptyPrivate, oursPrivate / barePrivate,
              oursPrivate / emptyPrivate);

  const Figure tabPainted = figure(ours, [](const Launch& l) { return l.imageTab->firstPaintMs; });
  const Figure tabPage = figure(ours, [](const Launch& l) { return l.imageTab->pagePaintedMs; });
  const double tabMemory =
      figure(ours, [](const Launch& l) { return mib(l.imageTab->memory.proportionalKiB); })
          .median;
  const double tabPrivate =
      figure(ours, [](const Launch& l) { return mib(l.imageTab->memory.privateKiB); }).median;
  const long kept = std::count_if(ours.launches.begin(), ours.launches.end(),
                                  [](const Launch& l) { return l.imageTab->windowKept; });
  std::printf("Image tab, Ctrl+Tab to its first paint (median / fastest): %.1f / %.1f ms (aim: "
              "at most 50 ms); to the viewer's page painted: %.1f / %.1f ms, %.3gx the bare "
              "QWebEngineView's start-up (median, %.3gx fastest; aim: under 0.5x); the main "
              "window kept its X window in %ld of %d\n",
              tabPainted.median, tabPainted.fastest, tabPage.median, tabPage.fastest,
              tabPage.median / barePainted.median, tabPage.fastest / barePainted.fastest, kept,
              rounds);
  std::printf("Memory %d ms after the page is painted, of the process tree (median): PSS "
              "%.1f MiB, %.3gx the bare QWebEngineView's; private dirty %.1f MiB, %.3gx the bare "
              "QWebEngineView's\n",
              settleMs, tabMemory, tabMemory / bareMemory, tabPrivate, tabPrivate / barePrivate);
  return kept == rounds ? 0 : 2;
}
