#include "search/column_fit.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace netskim {

std::vector<int> fitColumnWidths(const std::vector<int>& widths, const std::vector<int>& minima,
                                 int across) {
  std::vector<int> fitted = widths;
  for (std::size_t i = 0; i < fitted.size() && i < minima.size(); ++i)
    fitted[i] = std::max(fitted[i], minima[i]);
  if (std::accumulate(fitted.begin(), fitted.end(), 0LL) <= across) return fitted;

  // Columns that would fall below their minimum are held there; the others share what is
  // left in the proportion of their widths. Each round holds at least one more column, so
  // this ends within as many rounds as there are columns.
  std::vector<bool> held(fitted.size(), false);
  for (;;) {
    long long heldWidth = 0;
    long long freeWidth = 0;
    for (std::size_t i = 0; i < fitted.size(); ++i)
      (held[i] ? heldWidth : freeWidth) += held[i] ? minima[i] : fitted[i];
    const long long room = across - heldWidth;
    if (freeWidth <= 0 || room <= 0) break;
    bool newlyHeld = false;
    std::vector<int> shared = fitted;
    for (std::size_t i = 0; i < fitted.size(); ++i) {
      if (held[i]) continue;
      shared[i] = static_cast<int>(fitted[i] * room / freeWidth);
      if (i < minima.size() && shared[i] < minima[i]) {
        held[i] = true;
        newlyHeld = true;
      }
    }
    if (!newlyHeld) {
      for (std::size_t i = 0; i < fitted.size(); ++i)
        fitted[i] = held[i] ? minima[i] : shared[i];
      return fitted;
    }
  }
  for (std::size_t i = 0; i < fitted.size(); ++i)
    if (i < minima.size()) fitted[i] = minima[i];
  return fitted;
}

}  // namespace netskim
