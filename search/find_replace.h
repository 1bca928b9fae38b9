#pragma once

#include <string>
#include <string_view>

namespace netskim {

// The form's FindReplace is replaceUntilSettled, its ReplaceFirstInstance is replaceFirst.

// Replaces the first occurrence of `what` in `text` with `with`. An empty `what` is found at
// the start of any non-empty text.
std::string replaceFirst(std::string_view text, std::string_view what, std::string_view with);

// Replaces the first occurrence again and again, each time from the start, until a pass
// changes nothing. Text that comes together after a removal is therefore searched again:
// "<<b>b>" without "<b>" leaves nothing. An empty `what` gives the empty text.
// A `with` that contains `what` would never settle; that case is replaceAll.
std::string replaceUntilSettled(std::string_view text, std::string_view what,
                                std::string_view with);

// Every occurrence of `what` in `text` replaced once, left to right, without searching the
// result again: the bounded form for a replacement taken from a page, which could keep
// building the search text anew with its neighbours and make replaceUntilSettled's repetition
// endless ("bbaa" for "ab" in "aab"). An empty `what` leaves the text as it is.
std::string replaceAll(std::string_view text, std::string_view what, std::string_view with);

}  // namespace netskim
