#pragma once

#include <string_view>

namespace netskim {

// The connection state codes shown in the status bar.
enum SocketStateCode : int {
  StateClosed = 0,
  StateOpen = 1,
  StateListening = 2,
  StateConnectionPending = 3,
  StateResolvingHost = 4,
  StateHostResolved = 5,
  StateConnecting = 6,
  StateConnected = 7,
  StateClosing = 8,
  StateError = 9,
};

// "Closed", "Resolving host", ... for the codes 0 to 9; the empty text for any other code.
std::string_view socketStateText(int code);

}  // namespace netskim
