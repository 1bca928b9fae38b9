#pragma once

#include "search/page_limit.h"
#include "search/paging_window.h"

#include <functional>
#include <optional>

class QSlider;
class QWidget;

namespace netskim {

// Whether a page slider tells the page it points at: as its tool tip while the mouse rests
// over it, and beside the thumb while it is dragged.
enum class SliderTip { None, ShowsPage };

// A slider over the result pages of a search. It starts on pages 1 to 10, disabled until a
// search finds several pages, and fetches a page when the thumb is let go, not for every page
// it passes. When it disables itself while it has the keyboard focus (the last page came
// back), the focus goes to `focusWhenDisabled`, so that it stays in the page: the next arrow
// key meant for the slider moves through the results, not to another tab.
QSlider* makePageSlider(QWidget* page, SliderTip tip, QWidget* focusWhenDisabled);

// Everything below changes the slider quietly: only the user's moves are page changes.

// The pages the slider offers now and the one it points at.
PagingWindow pagingWindow(const QSlider* slider);
// The slider offers `window`'s pages and points at its page.
void showPagingWindow(QSlider* slider, const PagingWindow& window);

// The first window of a new search: pages 1 to 10 on page 1, disabled.
void resetToFirstWindow(QSlider* slider);
// The window that a found count's page limit gives: enabled and its maximum lowered as the
// limit says; a limit past a window lowered before widens it again, to ten pages at most.
void showPageLimit(QSlider* slider, const PageLimit& limit);

// Runs `fetchPage` whenever the user moves the slider to another page, once the window has
// moved on for a search with the page limit that `pageLimit` gives (see movePagingWindow).
void onPageChange(QSlider* slider, std::function<std::optional<int>()> pageLimit,
                  std::function<void()> fetchPage);

}  // namespace netskim
