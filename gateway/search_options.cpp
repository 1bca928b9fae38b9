#include "gateway/search_options.h"

namespace netskim::gateway {

QUrl withOptions(const QUrl& search, const SearchOptions& options) {
  if (search.isEmpty()) return search;
  QByteArray query = search.query(QUrl::FullyEncoded).toLatin1();
  const auto add = [&query](const char* name, const std::string& value) {
    if (value.empty()) return;
    query += '&' + QByteArray(name) + '=' + QByteArray::fromStdString(value).toPercentEncoding();
  };
  add("language", options.language);
  add("time_range", options.timeRange);
  if (options.safeSearch) add("safesearch", std::to_string(*options.safeSearch));
  QUrl added = search;
  added.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
  return added;
}

}  // namespace netskim::gateway
