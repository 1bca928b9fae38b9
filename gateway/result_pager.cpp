#include "gateway/result_pager.h"

#include <QStringList>

#include <algorithm>
#include <utility>

#include "gateway/fetcher.h"
#include "gateway/freed_memory.h"

namespace netskim::gateway {

struct ResultPager::Pending {
  std::shared_ptr<Search> search;
  std::string category;
  std::string words;
  long long first = 0;
  int count = 0;
  Keep keep;
  std::function<void(ResultSlice)> done;
  int pagesThisRequest = 0;
  GatewayFault fault;
  QElapsedTimer clock;
  bool gone = false;  // its client is
  QMetaObject::Connection leaving;
};

namespace {

// An answer whose memory is worth giving back once it is read (an ordinary one is some
// tens of KiB).
constexpr qsizetype kLargeAnswer = 1024 * 1024;

// What a failed answer of the instance means, for the tab and the log.
GatewayFault faultOf(const Fetched& fetched) {
  GatewayFault fault = fetched.fault();
  if (fetched.status == 403) {
    fault.details = "The search instance refused the request (403 Forbidden): its JSON output "
                    "may be turned off.";
  } else if (fetched.refused()) {
    fault.details =
        "The search instance answered with status " + std::to_string(fetched.status) + ".";
  } else if (fetched.status != 0) {
    fault.details = "The search instance's answer broke off: " + fetched.error.toStdString() + ".";
  } else {
    fault.details = "The search instance could not be asked: " + fetched.error.toStdString() + ".";
  }
  return fault;
}

// An answer that came whole but cannot be read as an instance's.
GatewayFault faultOf(const ReadAnswer& read) {
  GatewayFault fault;
  fault.error = read.fault == AnswerFault::InstanceError ? "destination_unavailable"
                                                          : "http_protocol_error";
  if (read.fault == AnswerFault::InstanceError) {
    // "the instance reported an error: ...", as a sentence.
    fault.details = read.detail + ".";
    fault.details[0] = 'T';
  } else {
    fault.details = "The search instance's answer could not be read: " + read.detail + ".";
  }
  return fault;
}

// Takes in what page `page` of a search told beside its results.
void takeNotes(InstanceNotes& notes, int page, InstanceAnswer& answer) {
  for (std::string& engine : answer.unresponsiveEngines) {
    if (notes.unresponsiveEngines.size() == InstanceNotes::kMaxEngines) break;
    if (std::find(notes.unresponsiveEngines.begin(), notes.unresponsiveEngines.end(), engine) ==
        notes.unresponsiveEngines.end())
      notes.unresponsiveEngines.push_back(std::move(engine));
  }
  if (page != 1) return;
  notes.corrections = std::move(answer.corrections);
  notes.suggestions = std::move(answer.suggestions);
  notes.answer = std::move(answer.answer);
  notes.answerLink = std::move(answer.answerLink);
}

// A search that found nothing while engines failed is told as the gateway's fault, naming them,
// rather than as a search that simply found nothing.
GatewayFault unansweredFault(const std::vector<std::string>& engines) {
  GatewayFault fault;
  fault.error = "destination_unavailable";
  std::string named;
  for (const std::string& engine : engines) named += (named.empty() ? "" : ", ") + engine;
  fault.details = "Nothing was found, and " + std::to_string(engines.size()) +
                  (engines.size() == 1 ? " engine" : " engines") +
                  " of the search instance did not answer: " + named + ".";
  return fault;
}

}  // namespace

ResultPager::ResultPager(QUrl instance, FetchLimits limits, Fetcher& fetcher, Log log,
                         std::size_t bytesKept)
    : instance_(std::move(instance)),
      limits_(limits),
      fetcher_(fetcher),
      log_(std::move(log)),
      bytesAllowed_(bytesKept) {}

std::size_t ResultPager::resultsKept() const {
  std::size_t results = 0;
  for (const auto& [key, search] : searches_) results += search->results.size();
  return results;
}

std::size_t ResultPager::bytesKept() const {
  std::size_t bytes = 0;
  for (const auto& [key, search] : searches_) bytes += search->bytes;
  return bytes;
}

std::shared_ptr<ResultPager::Search> ResultPager::searchFor(const std::string& category,
                                                            const std::string& words) {
  std::shared_ptr<Search>& search = searches_[category + '\n' + words];
  if (!search) search = std::make_shared<Search>();
  search->lastUse = ++uses_;
  std::shared_ptr<Search> kept = search;  // the reference may not outlive an erase
  dropOldSearches();
  return kept;
}

void ResultPager::dropOldSearches() {
  std::size_t bytes = bytesKept();
  while (!searches_.empty() && (searches_.size() > kSearchesKept || bytes > bytesAllowed_)) {
    const auto oldest = std::min_element(
        searches_.begin(), searches_.end(),
        [](const auto& a, const auto& b) { return a.second->lastUse < b.second->lastUse; });
    bytes -= oldest->second->bytes;
    searches_.erase(oldest);  // requests under way keep it until they are answered
  }
}

void ResultPager::slice(const std::string& category, const std::string& words, long long first,
                        int count, Keep keep, std::function<void(ResultSlice)> done,
                        const QObject* asker) {
  auto pending = std::make_shared<Pending>();
  pending->search = searchFor(category, words);
  pending->category = category;
  pending->words = words;
  pending->first = std::max<long long>(first, 0);
  pending->count = std::max(count, 0);
  pending->keep = std::move(keep);
  pending->done = std::move(done);
  pending->clock.start();
  if (asker) {
    pending->leaving = QObject::connect(
        asker, &QObject::destroyed, &context_,
        [this, weak = std::weak_ptr<Pending>(pending)] {
          if (const std::shared_ptr<Pending> left = weak.lock()) leave(left);
        });
  }
  readOn(std::move(pending));
}

void ResultPager::leave(const std::shared_ptr<Pending>& pending) {
  pending->gone = true;
  Search& search = *pending->search;
  std::erase(search.waiting, pending);
  const std::shared_ptr<Pending> reader = search.reader.lock();
  if (search.reading && (!reader || reader->gone) && search.waiting.empty()) {
    search.read.abort();
    search.reading = false;
    search.reader.reset();
  }
}

void ResultPager::readOn(std::shared_ptr<Pending> pending) {
  if (pending->gone) return;
  Search& search = *pending->search;
  const long long wanted = pending->first + pending->count;
  if (static_cast<long long>(search.results.size()) >= wanted || search.exhausted ||
      pending->pagesThisRequest >= kPagesPerRequest ||
      pending->words.find_first_not_of(" ") == std::string::npos) {
    finish(pending);
    return;
  }
  // One page of a search is read at a time, for every request that needs it.
  if (search.reading) {
    search.waiting.push_back(std::move(pending));
    return;
  }
  search.reading = true;
  search.reader = pending;
  const int page = search.pagesRead + 1;
  ++pending->pagesThisRequest;
  const QUrl url = instanceSearchUrl(instance_, pending->words, page, pending->category);
  Fetching read = fetcher_.get(url, limits_, [this, pending, page](Fetched fetched) {
    pageRead(pending, page, fetched);
  });
  if (search.reader.lock() == pending) search.read = read;  // unless it failed at once
}

void ResultPager::pageRead(const std::shared_ptr<Pending>& pending, int page,
                           const Fetched& fetched) {
  Search& search = *pending->search;
  search.reading = false;
  search.reader.reset();
  // What reading a large answer took is freed by the time this request goes on.
  if (fetched.body.size() >= kLargeAnswer) giveBackFreedMemory();
  std::vector<std::shared_ptr<Pending>> requests = std::exchange(search.waiting, {});
  requests.insert(requests.begin(), pending);
  const QString which = QStringLiteral("instance page %1 of \"%2\" (%3)")
                            .arg(page)
                            .arg(QString::fromUtf8(pending->words))
                            .arg(QString::fromStdString(pending->category));
  GatewayFault fault;
  if (!fetched.ok()) {
    fault = faultOf(fetched);
    log_(QStringLiteral("%1: %2").arg(which, QString::fromStdString(fault.details)));
  } else if (ReadAnswer read = readInstanceAnswer(
                 std::string_view(fetched.body.constData(),
                                  static_cast<std::size_t>(fetched.body.size())),
                 instance_.scheme().toStdString());
             read.fault != AnswerFault::None) {
    fault = faultOf(read);
    log_(QStringLiteral("%1: %2").arg(which, QString::fromStdString(read.detail)));
  } else {
    search.pagesRead = page;
    if (read.answer.numberOfResults) search.numberOfResults = read.answer.numberOfResults;
    if (read.answer.unread > 0) {
      log_(QStringLiteral("%1: %2 results past the first %3 left unread")
               .arg(which)
               .arg(read.answer.unread)
               .arg(read.answer.results.size() + read.answer.withoutAddress));
    }
    if (read.answer.withoutAddress > 0) {
      log_(QStringLiteral("%1: %2 results without an http, https or ftp address left out")
               .arg(which)
               .arg(read.answer.withoutAddress));
    }
    if (!read.answer.unresponsiveEngines.empty()) {
      QStringList engines;
      for (const std::string& engine : read.answer.unresponsiveEngines)
        engines << QString::fromStdString(engine);
      log_(QStringLiteral("%1: engines that did not answer: %2")
               .arg(which, engines.join(QStringLiteral(", "))));
    }
    takeNotes(search.notes, page, read.answer);
    std::size_t added = 0;
    for (InstanceResult& result : read.answer.results) {
      if (pending->keep && !pending->keep(result)) continue;
      if (search.addresses.contains(result.url)) continue;
      auto kept = std::make_shared<const InstanceResult>(std::move(result));
      search.addresses.insert(kept->url);
      search.bytes += heldBytes(*kept);
      search.results.push_back(std::move(kept));
      ++added;
    }
    // A page with nothing new ends the list: instances repeat their last page or give none.
    if (added == 0) search.exhausted = true;
    dropOldSearches();
  }
  for (const std::shared_ptr<Pending>& request : requests) {
    if (request->gone) continue;
    if (fault.empty()) {
      readOn(request);
    } else {
      request->fault = fault;
      finish(request);
    }
  }
}

void ResultPager::finish(const std::shared_ptr<Pending>& pending) {
  QObject::disconnect(pending->leaving);
  const Search& search = *pending->search;
  ResultSlice slice;
  const auto size = static_cast<long long>(search.results.size());
  const long long from = std::min(pending->first, size);
  const long long to = std::min(pending->first + pending->count, size);
  slice.results.assign(search.results.begin() + from, search.results.begin() + to);
  slice.numberOfResults = search.numberOfResults;
  slice.mayHaveMore = !search.exhausted || size > to;
  if (slice.results.empty()) slice.fault = pending->fault;
  slice.notes = search.notes;
  if (size == 0 && slice.fault.empty() && !search.notes.unresponsiveEngines.empty())
    slice.fault = unansweredFault(search.notes.unresponsiveEngines);
  slice.seconds = static_cast<double>(pending->clock.elapsed()) / 1000.0;
  pending->done(std::move(slice));
}

}  // namespace netskim::gateway
