#pragma once
// The instance's results as one long list per search, of which a tab asks for a slice: the
// tabs page by 10, 20, 25 or 30, the instance by its own page size, which the gateway does not
// know in advance. The instance's pages are read one after another as far as a slice needs
// and kept for a while, so that paging on asks the instance only for what is new. Requests
// for the same search at the same time share each page read, which is given up once none of
// them waits for it any more; what is kept is bounded in bytes, as an instance's answers are
// of any size.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "gateway/fetcher.h"
#include "gateway/instance_answer.h"
#include "gateway/instance_list.h"
#include "gateway/result_slice.h"
#include "gateway/search_options.h"

namespace netskim::gateway {

class ResultPager {
 public:
  // The instance's pages a single request may read; a slice further on waits for later ones.
  // As each answer gives at most InstanceAnswer::kMaxResults results and kMaxBytes, what one
  // request adds to its search is bounded by five times those.
  static constexpr int kPagesPerRequest = 5;
  // The searches kept, and the bytes of their results in all; the search used longest ago
  // goes first.
  static constexpr std::size_t kSearchesKept = 64;
  static constexpr std::size_t kBytesKept = 64 * 1024 * 1024;

  using Log = std::function<void(const QString&)>;
  // A result the tab can show (the image tab needs a picture, for instance).
  using Keep = std::function<bool(const InstanceResult&)>;

  ResultPager(QUrl instance, FetchLimits limits, Fetcher& fetcher, Log log,
              std::size_t bytesKept = kBytesKept);

  // Results first to first + count - 1 (from 0) of the search for `words` (UTF-8) in
  // `category`, counting only results that `keep` accepts and each address once. Once
  // `asker` (the client's connection) is gone, `done` is not called, and a page read that no
  // request waits for any more is stopped.
  void slice(const std::string& category, const std::string& words, long long first, int count,
             Keep keep, std::function<void(ResultSlice)> done, const QObject* asker = nullptr);

  // The instances asked, in order, in place of the one given at the start: each page goes
  // to the first that answers (InstanceList), and the search fails only when none does.
  void setInstances(std::vector<QUrl> instances);
  void setClock(InstanceList::Clock clock) { instances_.setClock(std::move(clock)); }
  // Sent with every search from now on.
  void setOptions(SearchOptions options) { options_ = std::move(options); }
  // Told each time an instance answered a page: which, and the instances before it in the
  // list that did not (failed now, or skipped since they failed).
  using Answered = std::function<void(const QUrl& answered, const std::vector<QUrl>& before)>;
  void onAnswered(Answered answered) { answered_ = std::move(answered); }

  // How many searches are kept now, their results, and the bytes those take.
  std::size_t searchesKept() const { return searches_.size(); }
  std::size_t resultsKept() const;
  std::size_t bytesKept() const;

 private:
  struct Pending;
  struct Search {
    std::vector<std::shared_ptr<const InstanceResult>> results;
    std::unordered_set<std::string_view> addresses;  // the results' own, to keep each once
    std::size_t bytes = 0;                           // what the results take
    int pagesRead = 0;
    bool exhausted = false;
    std::optional<long long> numberOfResults;
    InstanceNotes notes;
    long long lastUse = 0;
    bool reading = false;  // a page is being read; the requests below wait for it
    std::weak_ptr<Pending> reader;  // the request that asked for the page (its read holds it)
    std::vector<std::shared_ptr<Pending>> waiting;
    Fetching read;
  };

  std::shared_ptr<Search> searchFor(const std::string& category, const std::string& words);
  void readOn(std::shared_ptr<Pending> pending);
  // One instance's failure to answer a page.
  struct Failure {
    std::size_t instance;
    GatewayFault fault;
  };
  // Asks the instance `order[at]` for the page being read of `pending`'s search; one that
  // fails is passed over for the next in `order`.
  void askInstance(const std::shared_ptr<Pending>& pending, int page,
                   std::vector<std::size_t> order, std::size_t at, std::vector<Failure> failures);
  // Takes in what an instance answered for the page being read of `pending`'s search (or
  // why none did), then reads on for it and for the requests that waited for the page.
  void pageRead(const std::shared_ptr<Pending>& pending, int page, GatewayFault fault,
                InstanceAnswer answer);
  void logAnswer(const QString& which, const InstanceAnswer& answer) const;
  // The fault told when every instance asked failed: the one instance's own, or each named.
  GatewayFault noneAnswered(const std::vector<Failure>& failures) const;
  // Drops the searches used longest ago while more are kept than allowed.
  void dropOldSearches();
  void finish(const std::shared_ptr<Pending>& pending);
  // Lets go of a request whose client is gone, and of the page read only it waited for.
  void leave(const std::shared_ptr<Pending>& pending);

  InstanceList instances_;
  SearchOptions options_;
  Answered answered_;
  FetchLimits limits_;
  Fetcher& fetcher_;
  Log log_;
  std::size_t bytesAllowed_;
  std::map<std::string, std::shared_ptr<Search>> searches_;
  long long uses_ = 0;
  QObject context_;  // ends the watch on the askers with the pager
};

}  // namespace netskim::gateway
