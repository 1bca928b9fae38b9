#pragma once
// The window's benchmarks wait on the event loop for what they measure, never for a moment.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done` holds; false when `most` milliseconds went by first.
template <typename Done>
bool runUntil(Done done, int most = 60000) {
  QDeadlineTimer deadline(most);
  // Wakes the loop now and then, so that the deadline is seen.
  QTimer tick;
  tick.start(100);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}
