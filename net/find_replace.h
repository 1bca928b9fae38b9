#pragma once

#include <string>
#include <string_view>

namespace netskim {

// Replaces the first occurrence of SearchString in SourceString. An empty SearchString is
// found at the start of any non-empty source.
std::string ReplaceFirstInstance(std::string_view SourceString, std::string_view SearchString,
                                 std::string_view ReplaceString);

// Replaces the first occurrence again and again, each time from the start, until a pass
// changes nothing. Text that comes together after a removal is therefore searched again:
// "<<b>b>" without "<b>" leaves nothing. An empty SearchString gives the empty text.
// A ReplaceString that contains SearchString would never settle; that case is a plain
// left-to-right replace-all of the occurrences in the source.
std::string FindReplace(std::string_view SourceString, std::string_view SearchString,
                        std::string_view ReplaceString);

}  // namespace netskim
