#pragma once

#include "ui/url_opener.h"

#include <QObject>
#include <QString>

namespace netskim {

// The desktop's own opener (`xdg-open`), started as a process of its own for each address and
// never waited for; its exit status, read when it ends, says whether it could open the address
// (it answers 3 where the desktop has no program for it). Where it cannot be started at all,
// Qt's own way to the desktop's browser is tried.
class DesktopUrlOpener : public UrlOpener {
 public:
  explicit DesktopUrlOpener(QString program = QStringLiteral("xdg-open"));
  // Openers still running are left to run: one may be waiting on the browser it started.
  ~DesktopUrlOpener() override;

  void open(const QString& address, FailureHandler failed) override;
  // How many openers started here have not ended yet.
  int running() const;

 private:
  QString program_;
  // The parent of the running openers.
  QObject processes_;
};

}  // namespace netskim
