#pragma once
// One of the project's server programs (the standalone gateway, the demo sites) run by a test:
// started on a port the system gives, which the program writes into its port file, and
// killed when the test ends.

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

#include <sys/resource.h>

#include "loopback_server.h"

namespace netskim::test {

class ServerProgram {
 public:
  // `descriptors`: the most the program may open, when given.
  explicit ServerProgram(std::optional<rlim_t> descriptors = std::nullopt) {
    if (descriptors) {
      const rlim_t most = *descriptors;
      process.setChildProcessModifier([most] {
        const rlimit limit{most, most};
        setrlimit(RLIMIT_NOFILE, &limit);
      });
    }
  }
  ~ServerProgram() {
    process.kill();
    process.waitForFinished();
  }
  ServerProgram(const ServerProgram&) = delete;
  ServerProgram& operator=(const ServerProgram&) = delete;

  // How long a start may take, on a machine busy with the rest of the suite.
  static constexpr int kStartMs = 20000;

  // Starts `program` with `arguments` and "--port 0 --port-file ..." after them; the port it
  // listens on once it has written it, 0 when it did not start or wrote none in time.
  quint16 start(const QString& program, QStringList arguments) {
    const QString portFile = folder_.filePath(QStringLiteral("port"));
    arguments << QStringLiteral("--port") << QStringLiteral("0") << QStringLiteral("--port-file")
              << portFile;
    process.start(program, arguments);
    if (!process.waitForStarted()) return 0;
    QFile port(portFile);
    if (!waitUntil([&] { return port.exists() && port.size() > 0; }, kStartMs)) return 0;
    if (!port.open(QIODevice::ReadOnly)) return 0;
    return port.readAll().trimmed().toUShort();
  }

  QProcess process;

 private:
  QTemporaryDir folder_;
};

}  // namespace netskim::test
