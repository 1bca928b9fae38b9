#include "search/keyword_text.h"

#include "net/find_replace.h"

namespace netskim {

std::string keywordText(std::string_view keywordBox) {
  const size_t first = keywordBox.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = keywordBox.find_last_not_of(' ');
  return FindReplace(keywordBox.substr(first, last - first + 1), " ", "+");
}

}  // namespace netskim
