#include "net/socket_state.h"

#include <array>

namespace netskim {

std::string_view socketStateText(int code) {
  static constexpr std::array<std::string_view, 10> texts = {
      "Closed",         "Open",          "Listening",  "Connection pending", "Resolving host",
      "Host resolved",  "Connecting",    "Connected",  "Closing",            "Error"};
  if (code < 0 || code >= static_cast<int>(texts.size())) return {};
  return texts[static_cast<size_t>(code)];
}

}  // namespace netskim
