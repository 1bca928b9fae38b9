#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace netskim {

// The text of a fetched page as the keyword check reads it.
//
// Every double quote goes first. Then the first tag (from the first "<" to the first ">" after
// it, a second "<" inside included) is taken and every occurrence of its text is removed, text
// that comes together after a removal being searched again; then the first tag of what is
// left, and so on until no "<" is followed by a ">". Only the tags' own text goes: what stands
// between them stays, script and title included. A page that is nothing but tags (its text
// would be empty) keeps them: the body is returned as it came.
//
// This is the result of repeating the removal literally, computed without repeating it, in
// O(n log n) steps and linear memory for a page of n characters below 2 GiB whatever it
// holds (how, and why: cleaning.md): every occurrence of a tag's text ends at the first ">"
// after its start, so the text falls into stretches that each end at a ">", and an
// occurrence is the end of one stretch. Where no stretch holds two "<" (most real pages),
// the result is the plain strip of every "<" up to the next ">", and the strip is all it
// runs.
std::string pageText(std::string_view body);

// The same, given up soon once `stop` is set (it is looked at between the steps of the
// cleaning): what it then returns means nothing.
std::string pageText(std::string_view body, const std::atomic<bool>& stop);

}  // namespace netskim
