#pragma once
// The words a tab shows for what the program's gateway told beside a result page
// (net/search_notes.h): the engines that did not answer, and what a row's tip tells.

#include "net/search_notes.h"

#include <QString>

#include <string>
#include <vector>

namespace netskim {

// "2 engines did not answer: bing (timeout), qwant (access denied)"; the first kShownEngines
// named, the others counted ("..., and 3 more"). Empty for none.
inline constexpr std::size_t kShownEngines = 8;
QString unansweredEnginesText(const std::vector<std::string>& engines);

// A row's snippet, "Found by: google, bing" and "Published: 2024-05-01", a line each, those
// given only. Empty when nothing is.
QString rowNoteText(const RowNote& note);

// `plain` as a tooltip shows it, never read as markup: escaped, its line ends kept.
QString plainTip(const QString& plain);

}  // namespace netskim
