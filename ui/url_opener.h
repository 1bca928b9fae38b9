#pragma once

#include <QString>

namespace netskim {

// Hands an address to the desktop's browser or mail program, as one argument and never
// through a shell. The program neither waits for it nor checks the outcome.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void open(const QString& address) = 0;
};

class DesktopUrlOpener : public UrlOpener {
 public:
  void open(const QString& address) override;
};

}  // namespace netskim
