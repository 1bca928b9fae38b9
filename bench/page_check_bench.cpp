// The page check of a hostile page in the real, shown window: a response of random "<>ab"
// text (64 MiB, the most the exchange takes, unless --mib=N says otherwise) from a loopback
// server. From the search start until the
// rows are listed, a thread of its own posts a key (End, which leaves the box's text alone)
// to the keyword box, waits until the window has handled it, and posts the next 10 ms later,
// as a typing user would; the longest a key waited is printed, with the time the check took
// and the process's peak memory (the server's copy of the page included). With --esc=MS,
// Esc is pressed MS milliseconds after the page came, and the times until the tab is at
// rest again and until the given-up worker is back are printed.
//
// Run it on an X display (QT_QPA_PLATFORM=xcb under Xvfb) to have the repaints of a real
// window; it allocates several times the page, so run it under a memory bound (prlimit).
#include "app/tab_strip.h"
#include "command_line_option.h"
#include "named.h"
#include "page_server.h"
#include "run_until.h"
#include "search/page_check/page_check_page.h"
#include "test_window.h"
#include "ui/design_font.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>

using namespace netskim;
using Clock = std::chrono::steady_clock;

namespace {

long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Posts keys to a widget one at a time and keeps the longest wait for one to be handled.
class KeyProbe : public QObject {
 public:
  explicit KeyProbe(QWidget* target) : target_(target) {
    target->installEventFilter(this);
    // Made here: a key event made first on the probe's thread would make it there.
    QInputDevice::primaryKeyboard();
  }
  ~KeyProbe() override { stop(); }

  void start() {
    thread_ = std::thread([this] { run(); });
  }
  void stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  double longestMs() const { return longest_.count() / 1e6; }
  int keys() const { return keys_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == target_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_End) {
      std::lock_guard lock(mutex_);
      handled_ = true;
      changed_.notify_all();
    }
    return false;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      handled_ = false;
      const Clock::time_point sent = Clock::now();
      QCoreApplication::postEvent(target_,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier));
      QCoreApplication::postEvent(
          target_, new QKeyEvent(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier));
      changed_.wait(lock, [&] { return handled_ || done_; });
      // A key still waiting at the end counts with its wait so far.
      longest_ = std::max(longest_, Clock::now() - sent);
      if (!handled_) break;
      ++keys_;
      changed_.wait_for(lock, std::chrono::milliseconds(10), [&] { return done_; });
    }
  }

  QWidget* target_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool handled_ = false;
  bool done_ = false;
  Clock::duration longest_{};
  int keys_ = 0;
};

// A 64 MiB check takes most of half a minute on a busy machine.
constexpr int kMostMs = 120000;

std::string randomPage(std::size_t size) {
  std::mt19937 random(20261221);
  std::string text(size, ' ');
  for (char& c : text) c = "<>ab"[random() % 4];
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setFont(designFont());
  const int mib = std::max(1, netskim::bench::numberOption(app.arguments(), "--mib", 64));
  // Esc this many milliseconds after the page came; none when below 0.
  const int escAfter = netskim::bench::numberOption(app.arguments(), "--esc", -1);
  const bool esc = escAfter >= 0;

  bench::PageServer server;
  if (server.port() == 0) return 1;
  // The whole response is N MiB, the most the exchange takes at 64.
  const std::string header = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
  server.setResponse(header + randomPage((std::size_t(mib) << 20) - header.size()));
  test::TestWindow t;
  t.window->show();
  if (!QTest::qWaitForWindowExposed(t.window.get())) return 1;
  // Active, as the window's Esc needs it to be.
  t.window->activateWindow();
  if (!QTest::qWaitForWindowActive(t.window.get())) return 1;
  auto& page = t.page<PageCheckPage>();
  t.window->tabStrip->tabs()->setCurrentIndex(1);
  auto* keywordBox = test::named<QLineEdit>(&page, "Text5");
  auto* button = test::named<QPushButton>(&page, "Command2");
  const auto* results = test::named<QTreeWidget>(&page, "ListView2");
  test::named<QLineEdit>(&page, "Text4")
      ->setText(QStringLiteral("127.0.0.1:%1/page.html").arg(server.port()));
  keywordBox->setText(QStringLiteral("ab"));
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  const long before = peakKiB();

  KeyProbe probe(keywordBox);
  QElapsedTimer clock;
  clock.start();
  button->click();
  probe.start();
  bool ended;
  qint64 escAt = -1;
  qint64 restAt = -1;
  if (esc) {
    // Once the page has come: the exchange was open and is closed.
    bool opened = false;
    ended = runUntil([&] {
      opened = opened || page.exchange().stateCode() != 0;
      return opened && page.exchange().stateCode() == 0;
    }, kMostMs);
    const qint64 cameAt = clock.elapsed();
    ended = ended && runUntil([&] { return clock.elapsed() >= cameAt + escAfter; }, kMostMs);
    escAt = clock.elapsed();
    QTest::keyClick(t.window.get(), Qt::Key_Escape);
    ended = ended && runUntil([&] { return button->isEnabled(); }, kMostMs);
    restAt = clock.elapsed();
    // What the given-up worker found comes back and is dropped.
    ended = ended && runUntil([&] { return !page.checksOutstanding(); }, kMostMs);
  } else {
    ended = runUntil([&] {
      return button->isEnabled() && (results->topLevelItemCount() > 0 || !t.messages.shown.empty());
    }, kMostMs);
    ended = ended && t.messages.shown.empty();
  }
  const qint64 tookMs = clock.elapsed();
  probe.stop();
  if (!ended) {
    std::fprintf(stderr, "page_check_bench: the check did not end (%s)\n",
                 qPrintable(t.messages.texts().join(", ")));
    return 1;
  }
  std::printf("random \"<>ab\" page of %d MiB: %s after %lld ms\n", mib,
              esc ? "given up by Esc" : "checked", static_cast<long long>(tookMs));
  if (esc)
    std::printf("Esc pressed at %lld ms, the tab at rest %lld ms later, the worker back "
                "%lld ms later, %d row(s) listed\n",
                static_cast<long long>(escAt), static_cast<long long>(restAt - escAt),
                static_cast<long long>(tookMs - escAt), results->topLevelItemCount());
  std::printf("longest wait of a key for the window: %.1f ms (%d keys)\n", probe.longestMs(),
              probe.keys());
  std::printf("peak memory: %ld MiB before the search, %ld MiB after\n", before / 1024,
              peakKiB() / 1024);
  return 0;
}
