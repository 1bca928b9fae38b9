// The cleaning's entry: quotes out, then the plain strip when it is the whole answer (most real
// pages), else the removal (tag_removal.h; how and why: cleaning.md).
#include "search/page_check/page_text.h"

#include "search/page_check/tag_removal.h"

#include <cstring>
#include <string>

namespace netskim {
namespace {

// The whole cleaning when no stretch holds two "<": then no leftover holds a "<", every tag is
// removed by its own text alone, and the result is the plain strip (every "<" up to the next
// ">" removed). False, with `out` half written, when some stretch holds two.
bool stripWhenEachStretchHasOneTag(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t from = 0;
  for (;;) {
    const void* lt = std::memchr(data + from, '<', size - from);
    if (!lt) break;
    const auto open = static_cast<std::size_t>(static_cast<const char*>(lt) - data);
    const void* gt = std::memchr(data + open + 1, '>', size - open - 1);
    if (!gt) break;
    const auto close = static_cast<std::size_t>(static_cast<const char*>(gt) - data);
    if (std::memchr(data + open + 1, '<', close - open - 1)) return false;
    out.append(data + from, open - from);
    from = close + 1;
  }
  out.append(data + from, size - from);
  return true;
}

}  // namespace

std::string pageText(std::string_view body) {
  const std::atomic<bool> never{false};
  return pageText(body, never);
}

std::string pageText(std::string_view body, const std::atomic<bool>& stop) {
  std::string unquoted;
  std::string_view page = body;
  if (std::memchr(body.data(), '"', body.size())) {
    unquoted.reserve(body.size());
    for (std::size_t from = 0; from < body.size();) {
      const void* quote = std::memchr(body.data() + from, '"', body.size() - from);
      const std::size_t to = quote ? static_cast<std::size_t>(static_cast<const char*>(quote) -
                                                              body.data())
                                   : body.size();
      unquoted.append(body.data() + from, to - from);
      from = to + 1;
    }
    page = unquoted;
  }
  std::string text;
  if (!stripWhenEachStretchHasOneTag(page, text)) {
    if (stop.load(std::memory_order_relaxed)) return {};
    // The half-written strip may have been as long as the page: it goes before the removal.
    std::string().swap(text);
    text = cleaning::TagRemoval(page, stop).run();
  }
  if (text.empty() && !stop.load(std::memory_order_relaxed)) return std::string(body);
  return text;
}

}  // namespace netskim
