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
  const std::optional<ProxyFailure> proxy = proxyFailureOf(fetched);
  if (fetched.refused() && proxy) {
    // The user's proxy refused, in its own words: no fault of the instance's.
    fault.details = "The proxy refused the request to the search instance (status " +
                    std::to_string(fetched.status) + "): " + proxy->reason() + ".";
  } else if (fetched.status == 429) {
    fault.details = "The search instance answered with status 429: it limits how often it is "
                    "asked.";
  } else if (fetched.status == 403) {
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
    : instances_({std::move(instance)}),
      limits_(limits),
      fetcher_(fetcher),
      log_(std::move(log)),
      bytesAllowed_(bytesKept) {}

void ResultPager::setInstances(std::vector<QUrl> instances) {
  if (instances.empty()) return;
  InstanceList list(std::move(instances));
  list.setClock(instances_.clock());
  std::swap(instances_, list);
}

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
  askInstance(pending, page, instances_.order(), 0, {});
}

void ResultPager::askInstance(const std::shared_ptr<Pending>& pending, int page,
                              std::vector<std::size_t> order, std::size_t at,
                              std::vector<Failure> failures) {
  const std::size_t index = order[at];
  const QUrl& instance = instances_.at(index);
  const QUrl url = withOptions(
      instanceSearchUrl(instance, pending->words, page, pending->category), options_);
  auto answered = std::make_shared<bool>(false);
  Fetching read = fetcher_.get(url, limits_, [this, pending, page, order = std::move(order), at,
                                              failures = std::move(failures), answered,
                                              index](Fetched fetched) mutable {
    *answered = true;
    const QUrl& asked = instances_.at(index);
    QString which = QStringLiteral("instance page %1 of \"%2\" (%3)")
                        .arg(page)
                        .arg(QString::fromUtf8(pending->words))
                        .arg(QString::fromStdString(pending->category));
    if (instances_.size() > 1) which += QStringLiteral(" at ") + asked.toDisplayString();
    GatewayFault fault;
    ReadAnswer read;
    if (!fetched.ok()) {
      fault = faultOf(fetched);
      log_(QStringLiteral("%1: %2").arg(which, QString::fromStdString(fault.details)));
    } else {
      read = readInstanceAnswer(std::string_view(fetched.body.constData(),
                                                 static_cast<std::size_t>(fetched.body.size())),
                                asked.scheme().toStdString());
      if (read.fault != AnswerFault::None) {
        fault = faultOf(read);
        log_(QStringLiteral("%1: %2").arg(which, QString::fromStdString(read.detail)));
      }
    }
    // What reading a large answer took is freed by the time this request goes on.
    if (fetched.body.size() >= kLargeAnswer) giveBackFreedMemory();
    if (!fault.empty()) {
      instances_.failed(index);
      failures.push_back({index, fault});
      if (at + 1 < order.size()) {
        askInstance(pending, page, std::move(order), at + 1, std::move(failures));
        return;
      }
      pageRead(pending, page, noneAnswered(failures), {});
      return;
    }
    instances_.answered(index);
    if (answered_) {
      const std::vector<QUrl> before(instances_.instances().begin(),
                                     instances_.instances().begin() +
                                         static_cast<std::ptrdiff_t>(index));
      answered_(asked, before);
    }
    logAnswer(which, read.answer);
    pageRead(pending, page, {}, std::move(read.answer));
  });
  // Unless it failed at once, and the next instance is asked already or the page is done.
  if (!*answered && pending->search->reader.lock() == pending) pending->search->read = read;
}

GatewayFault ResultPager::noneAnswered(const std::vector<Failure>& failures) const {
  if (instances_.size() == 1) return failures.front().fault;
  GatewayFault fault = failures.back().fault;
  fault.receivedStatus = 0;
  fault.details = "No search instance answered.";
  for (const Failure& failure : failures) {
    fault.details += ' ' + instances_.at(failure.instance).toDisplayString().toStdString() + ": " +
                     failure.fault.details;
  }
  return fault;
}

void ResultPager::pageRead(const std::shared_ptr<Pending>& pending, int page, GatewayFault fault,
                           InstanceAnswer answer) {
  Search& search = *pending->search;
  search.reading = false;
  search.reader.reset();
  std::vector<std::shared_ptr<Pending>> requests = std::exchange(search.waiting, {});
  requests.insert(requests.begin(), pending);
  if (fault.empty()) {
    search.pagesRead = page;
    if (answer.numberOfResults) search.numberOfResults = answer.numberOfResults;
    takeNotes(search.notes, page, answer);
    std::size_t added = 0;
    for (InstanceResult& result : answer.results) {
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

void ResultPager::logAnswer(const QString& which, const InstanceAnswer& answer) const {
  if (answer.unread > 0) {
    log_(QStringLiteral("%1: %2 results past the first %3 left unread")
             .arg(which)
             .arg(answer.unread)
             .arg(answer.results.size() + answer.withoutAddress));
  }
  if (answer.withoutAddress > 0) {
    log_(QStringLiteral("%1: %2 results without an http, https or ftp address left out")
             .arg(which)
             .arg(answer.withoutAddress));
  }
  if (!answer.unresponsiveEngines.empty()) {
    QStringList engines;
    for (const std::string& engine : answer.unresponsiveEngines)
      engines << QString::fromStdString(engine);
    log_(QStringLiteral("%1: engines that did not answer: %2")
             .arg(which, engines.join(QStringLiteral(", "))));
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
  // The next request reads at most kPagesPerRequest more pages, of about as many results as
  // those read so far held.
  slice.reachable =
      search.exhausted ? size
                       : size + kPagesPerRequest * (size / std::max(search.pagesRead, 1));
  if (slice.results.empty()) slice.fault = pending->fault;
  slice.notes = search.notes;
  if (size == 0 && slice.fault.empty() && !search.notes.unresponsiveEngines.empty())
    slice.fault = unansweredFault(search.notes.unresponsiveEngines);
  if (slice.results.empty() && slice.fault.empty() && pending->first > 0 && size > 0) {
    // Past the results there are, or past those read so far: the tab says so rather than
    // that nothing was found.
    slice.fault = {404, "http_request_error",
                   search.exhausted
                       ? "The search instance has no more results: they end at result " +
                             std::to_string(size) + "."
                       : "The search instance's results are read five of its pages at a "
                         "time, up to result " +
                             std::to_string(size) + " so far: page on from there.",
                   0};
  }
  slice.seconds = static_cast<double>(pending->clock.elapsed()) / 1000.0;
  pending->done(std::move(slice));
}

}  // namespace netskim::gateway
