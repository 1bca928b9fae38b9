#pragma once
// Memory that a large answer took, given back to the system once it is freed. glibc keeps
// what is freed in its heap for the next allocation, and after a block as large as an
// instance's answer it keeps more than before (its thresholds grow with the largest block
// freed), so a gateway that read a few such answers would stay that large for good.

namespace netskim::gateway {

// Gives back the free memory of the heap once this thread's event loop has run on, so that
// what is in hand now (an answer being read, and whatever its reading drops afterwards) is
// freed by then. Calls before it runs share it.
void giveBackFreedMemory();

}  // namespace netskim::gateway
