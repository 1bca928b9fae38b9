#pragma once
// The search benchmark's server: a plain loopback HTTP server on a thread of its own, which
// answers every request with the same response and closes, as a server in another process
// would, so that both clients it is measured with meet it alike.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace netskim::bench {

class PageServer {
 public:
  PageServer();
  ~PageServer();
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  // 0 when no port could be opened.
  unsigned short port() const { return port_; }
  // The whole response, header block included, for the connections from now on.
  void setResponse(std::string response);

 private:
  void serve();
  void answer(int connection);

  int listening_ = -1;
  unsigned short port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::mutex responseMutex_;
  std::shared_ptr<const std::string> response_ = std::make_shared<const std::string>();
  std::thread thread_;
};

}  // namespace netskim::bench
