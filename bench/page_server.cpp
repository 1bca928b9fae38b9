#include "page_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string_view>
#include <utility>

namespace netskim::bench {

PageServer::PageServer() {
  listening_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listening_ < 0 || bind(listening_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listening_, 16) != 0 ||
      getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

PageServer::~PageServer() {
  stopping_ = true;
  // Wakes the thread waiting in accept().
  if (listening_ >= 0) shutdown(listening_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  if (listening_ >= 0) close(listening_);
}

void PageServer::setResponse(std::string response) {
  const std::lock_guard<std::mutex> lock(responseMutex_);
  response_ = std::make_shared<const std::string>(std::move(response));
}

void PageServer::serve() {
  while (!stopping_) {
    const int connection = accept(listening_, nullptr, nullptr);
    if (connection < 0) continue;
    answer(connection);
    close(connection);
  }
}

// Reads the request up to its empty line, then sends the response whole.
void PageServer::answer(int connection) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t got = read(connection, buffer, sizeof buffer);
    if (got <= 0) return;
    request.append(buffer, static_cast<size_t>(got));
  }
  std::shared_ptr<const std::string> response;
  {
    const std::lock_guard<std::mutex> lock(responseMutex_);
    response = response_;
  }
  std::string_view left = *response;
  while (!left.empty()) {
    const ssize_t sent = send(connection, left.data(), left.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    left.remove_prefix(static_cast<size_t>(sent));
  }
}

}  // namespace netskim::bench
