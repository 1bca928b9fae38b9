#include "net/find_replace.h"

namespace netskim {

std::string ReplaceFirstInstance(std::string_view SourceString, std::string_view SearchString,
                                 std::string_view ReplaceString) {
  const size_t at = SourceString.find(SearchString);
  if (at == std::string_view::npos || SourceString.empty()) return std::string(SourceString);
  std::string result;
  result.reserve(SourceString.size() - SearchString.size() + ReplaceString.size());
  result.append(SourceString.substr(0, at));
  result.append(ReplaceString);
  result.append(SourceString.substr(at + SearchString.size()));
  return result;
}

namespace {

std::string replaceAllLeftToRight(std::string_view source, std::string_view search,
                                  std::string_view replacement) {
  std::string result;
  result.reserve(source.size());
  size_t from = 0;
  for (size_t at = source.find(search); at != std::string_view::npos;
       at = source.find(search, from)) {
    result.append(source.substr(from, at - from));
    result.append(replacement);
    from = at + search.size();
  }
  result.append(source.substr(from));
  return result;
}

// True when `search` begins at offset `start` of the text made of `done` followed by `rest`.
bool occursAcross(std::string_view done, size_t start, std::string_view rest,
                  std::string_view search) {
  const std::string_view head = done.substr(start);
  if (head.size() >= search.size()) return head.substr(0, search.size()) == search;
  return search.substr(0, head.size()) == head &&
         rest.substr(0, search.size() - head.size()) == search.substr(head.size());
}

}  // namespace

// The repeated first-replacement is simulated in one forward pass. The working text is always
// `result` (settled) followed by the unread rest of the source. Nothing in it before the last
// replacement minus (search length - 1) characters can match again, because that stretch held
// no occurrence before the replacement and is unchanged; so only the last few characters of
// `result` need a look before the search moves on into the rest of the source.
std::string FindReplace(std::string_view SourceString, std::string_view SearchString,
                        std::string_view ReplaceString) {
  if (SearchString.empty()) return {};
  if (ReplaceString.find(SearchString) != std::string_view::npos)
    return replaceAllLeftToRight(SourceString, SearchString, ReplaceString);

  const size_t m = SearchString.size();
  std::string result;
  result.reserve(SourceString.size());
  std::string_view rest = SourceString;
  // Start of the stretch of `result` that may begin a new occurrence.
  size_t recheckFrom = 0;

  for (;;) {
    bool replaced = false;
    for (size_t start = recheckFrom; start < result.size(); ++start) {
      if (result[start] != SearchString[0] ||
          !occursAcross(result, start, rest, SearchString))
        continue;
      const size_t inResult = result.size() - start;
      if (inResult >= m) {
        result.replace(start, m, ReplaceString);
      } else {
        result.resize(start);
        result.append(ReplaceString);
        rest.remove_prefix(m - inResult);
      }
      recheckFrom = start >= m - 1 ? start - (m - 1) : 0;
      replaced = true;
      break;
    }
    if (replaced) continue;

    const size_t at = rest.find(SearchString);
    if (at == std::string_view::npos) break;
    const size_t start = result.size() + at;
    result.append(rest.substr(0, at));
    result.append(ReplaceString);
    rest.remove_prefix(at + m);
    recheckFrom = start >= m - 1 ? start - (m - 1) : 0;
  }
  result.append(rest);
  return result;
}

}  // namespace netskim
