#include "search/page_check/page_check_job.h"

#include <QString>

#include <utility>

namespace netskim {
namespace {

// Small letters by Unicode's rules, of UTF-8 text. The temporary is lowered in place.
std::string unicodeSmallLetters(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
      .toLower()
      .toStdString();
}

bool stopped(const std::atomic<bool>& stop) { return stop.load(std::memory_order_relaxed); }

}  // namespace

PageCheckOutcome runPageCheck(PageCheckJob job, const PageCleaning& clean,
                              const std::atomic<bool>& stop) {
  PageCheckOutcome outcome;
  // The page is cleaned as bytes: no "<" or ">" is part of a character of an ASCII-based set.
  outcome.text = clean(job.body, stop);
  // The body is not needed any more: its memory goes before the check needs its own.
  std::string().swap(job.body);
  if (stopped(stop) || job.mode < 0 || outcome.text.empty()) return outcome;
  // The check compares text, not bytes: the cleaned page read by its encoding.
  const std::string utf8 = job.encoding.utf8Text(outcome.text);
  if (stopped(stop)) return outcome;
  outcome.rows = checkKeywords(utf8, job.keywords, static_cast<MatchMode>(job.mode),
                               job.keywordBox, unicodeSmallLetters);
  return outcome;
}

}  // namespace netskim
