#pragma once

namespace netskim {

// The embedded browser writes lines of its own through Qt's messages when the image tab first
// shows: its internal pages' console ("js: crbug/1173575, non-JS module files deprecated."),
// its graphics set-up ("No suitable graphics backend found", told while the program draws in
// software, which is meant) and, where the user turned it off, that the sandbox is off. They
// tell the user nothing to act on, so they go to the program's log, which shows them on stderr
// only when `shown` (--log, or NETSKIM_LOG set); every other message goes on as before.
// Installs a message handler over the one before, once; a later call only changes `shown`.
void routeBrowserMessages(bool shown);

}  // namespace netskim
