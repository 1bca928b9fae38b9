#include "gateway/gateway_sites.h"

#include "gateway/gateway_pages.h"
#include "gateway/picture_scaling.h"
#include "gateway/picture_type.h"
#include "gateway/refused_picture.h"
#include "net/search_notes.h"
#include "site-layouts/catalogue_layout.h"
#include "site-layouts/file_layout.h"
#include "site-layouts/html_text.h"
#include "site-layouts/image_layout.h"
#include "site-layouts/query_text.h"
#include "site-layouts/web_layout.h"

namespace netskim::gateway {
namespace {

// The instance's category a site's tab searches in.
const char* categoryOf(sites::SearchSite site) { return sites::rowOf(site).instanceCategory; }

constexpr std::string_view kThumbnailPrefix = "tbn:";
constexpr std::string_view kPicturePath = "/picture/";
constexpr qint64 kMaxPictureBytes = 4 * 1024 * 1024;

std::string notFound(std::string_view what) {
  return sites::httpErrorResponse(404, "Not Found",
                                  "The gateway has no page " + std::string(what) + ".");
}

// What the gallery is given for the thumbnail or the full picture of an image result: the
// picture at its own address, else the other one, the full picture scaled to the thumbnail's
// box when it stands for the thumbnail.
struct PictureSource {
  QString address;
  bool scaled = false;
  // The picture as it is kept: by its address, a scaled one apart from it.
  QString key() const { return scaled ? QStringLiteral("scaled ") + address : address; }
};

PictureSource pictureSource(const InstanceResult& result, bool thumbnail) {
  if (thumbnail && !result.thumbnailSource.empty()) {
    return {QString::fromStdString(result.thumbnailSource)};
  }
  if (!result.imageSource.empty()) return {QString::fromStdString(result.imageSource), thumbnail};
  return {QString::fromStdString(result.thumbnailSource)};
}

// For the log and the answer, when a picture's answer is not one to pass on.
QString whyNoPicture(const Fetched& fetched) {
  if (fetched.refused()) return QStringLiteral("status %1").arg(fetched.status);
  if (!fetched.error.isEmpty()) return fetched.error;
  QString named;
  for (const char c : fetched.contentType.left(64))
    named += c > 0x20 && c < 0x7f ? QChar::fromLatin1(c) : QChar(u'?');
  return QStringLiteral("not a PNG, JPEG, GIF or WebP picture (named \"%1\")").arg(named);
}

GatewaySites::Response pictureResponse(const QByteArray& picture, std::string_view type) {
  return GatewaySites::Response(QByteArray::fromStdString(sites::httpResponse(
      std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())), type)));
}

bool hasPicture(const InstanceResult& result) {
  return !result.thumbnailSource.empty() || !result.imageSource.empty();
}

// The web layout's links begin with "http": its rows are http and https addresses.
bool isWebAddress(const InstanceResult& result) { return result.url.starts_with("http"); }

// The gateway's own answer for a search the instance failed, or nothing when there are results
// or simply none.
std::optional<GatewaySites::Response> failureOf(const ResultSlice& slice) {
  if (!slice.results.empty() || slice.fault.empty()) return std::nullopt;
  return GatewaySites::Response(gatewayFaultResponse(slice.fault));
}

std::string wordsOf(const std::vector<std::string>& words) { return sites::joinWords(words); }

// What the tab is told beside the page it reads: the engines that did not answer and each row's
// snippet, engines and date, and for the web tab the instance's corrections, suggestions and
// answer (see net/search_notes.h). Header lines of its own, so the page stays as it is.
enum class Told { Rows, RowsAndAnswers };

std::string noted(std::string response, const ResultSlice& slice, Told told) {
  SearchNotes notes;
  notes.unansweredEngines = slice.notes.unresponsiveEngines;
  if (told == Told::RowsAndAnswers) {
    notes.corrections = slice.notes.corrections;
    notes.suggestions = slice.notes.suggestions;
    notes.answer = slice.notes.answer;
    notes.answerLink = slice.notes.answerLink;
  }
  for (const auto& result : slice.results)
    notes.rows.push_back({result->content, result->engines, result->published});
  // Into the head our own response writer wrote, before the empty line that ends it.
  if (const std::size_t end = response.find("\r\n\r\n"); end != std::string::npos)
    response.insert(end + 2, searchNotesHeaders(notes));
  return response;
}

}  // namespace

GatewaySites::GatewaySites(QUrl instance, FetchLimits instanceLimits, sites::SiteHosts hosts,
                           Fetcher& fetcher, Log log)
    : instance_(std::move(instance)),
      hosts_(std::move(hosts)),
      fetcher_(fetcher),
      log_(std::move(log)),
      pictureLimits_{kMaxPictureBytes, instanceLimits.timeoutMs, instanceLimits.deadlineMs},
      brand_{"Netskim Gateway", "Results from the search instance at " +
                                    sites::htmlEscape(instance_.toDisplayString().toStdString()) +
                                    ", passed on by the Netskim gateway."},
      pager_(instance_, instanceLimits, fetcher_, log_) {}

bool GatewaySites::plays(const std::string& host) const {
  return hosts_.siteOf(host).has_value();
}

GatewaySites::Answer GatewaySites::ownAnswerOf(sites::SearchSite site) {
  switch (site) {
    case sites::SearchSite::Web: return &GatewaySites::answerWeb;
    case sites::SearchSite::Images: return &GatewaySites::answerImages;
    case sites::SearchSite::Catalogue: return &GatewaySites::answerCatalogue;
    case sites::SearchSite::Files: return &GatewaySites::answerFiles;
    default: return nullptr;
  }
}

void GatewaySites::answer(const sites::Request& request, Reply reply, const QObject* asker) {
  const std::optional<sites::SearchSite> site = hosts_.siteOf(request.host);
  if (request.method != "GET") {
    reply(sites::httpErrorResponse(501, "Not Implemented", "The gateway's sites answer GET only."));
    return;
  }
  const sites::SearchSiteRow* row = site ? &sites::rowOf(*site) : nullptr;
  if (row && row->keywordLayout) {
    answerKeywordSite(*row->keywordLayout, row->instanceCategory, request, std::move(reply),
                      asker);
  } else if (const Answer own = row ? ownAnswerOf(*site) : nullptr) {
    (this->*own)(request, std::move(reply), asker);
  } else {
    reply(sites::httpErrorResponse(502, "Bad Gateway",
                                   "The gateway plays no site " + request.host + "."));
  }
}

void GatewaySites::answerKeywordSite(const sites::KeywordSiteLayout& layout,
                                     const std::string& category, const sites::Request& request,
                                     Reply reply, const QObject* asker) {
  if (sites::isFrontPage(sites::targetPath(request.target))) {
    reply(sites::httpResponse(layout.frontPage(brand_)));
    return;
  }
  const std::optional<sites::SiteSearch> search = layout.searchOf(request.target);
  if (!search) {
    reply(notFound(sites::targetPath(request.target)));
    return;
  }
  const std::size_t perPage = layout.resultsPerPage;
  pager_.slice(category, wordsOf(search->words), search->first, static_cast<int>(perPage), {},
               [this, layout, search = *search, perPage, reply = std::move(reply)](
                   ResultSlice slice) {
                 if (std::optional<Response> failure = failureOf(slice)) return reply(*failure);
                 reply(noted(sites::httpResponse(
                                 layout.resultsPage(foundPage(brand_, slice, search, perPage))),
                             slice, Told::Rows));
               },
               asker);
}

void GatewaySites::answerWeb(const sites::Request& request, Reply reply,
                             const QObject* asker) {
  const std::string_view path = sites::targetPath(request.target);
  if (sites::isFrontPage(path)) {
    reply(sites::httpResponse(sites::writeWebSearchForm(brand_)));
    return;
  }
  if (path != "/search") {
    reply(notFound(path));
    return;
  }
  const std::vector<std::string> words =
      sites::queryWords(sites::queryParameter(request.target, "q").value_or(""));
  const long long start = sites::numberParameter(request.target, "start", 0);
  pager_.slice(categoryOf(sites::SearchSite::Web), wordsOf(words), start, sites::kWebResultsPerPage,
               isWebAddress, [this, words, start, reply = std::move(reply)](ResultSlice slice) {
                 if (std::optional<Response> failure = failureOf(slice)) return reply(*failure);
                 reply(noted(sites::httpResponse(webPage(brand_, slice, words, start)), slice,
                             Told::RowsAndAnswers));
               },
               asker);
}

void GatewaySites::answerImages(const sites::Request& request, Reply reply,
                                const QObject* asker) {
  const std::string_view path = sites::targetPath(request.target);
  if (path.starts_with(kPicturePath)) {
    answerPicture(std::string(path.substr(kPicturePath.size())), false, std::move(reply), asker);
    return;
  }
  if (sites::isFrontPage(path)) {
    reply(sites::httpResponse(sites::writeImageSearchForm(brand_)));
    return;
  }
  if (path != "/images") {
    reply(notFound(path));
    return;
  }
  const std::string_view q = sites::queryParameter(request.target, "q").value_or("");
  if (q.starts_with(kThumbnailPrefix)) {
    const std::string_view named = q.substr(kThumbnailPrefix.size());
    answerPicture(std::string(named.substr(0, named.find(':'))), true, std::move(reply),
                  asker);
    return;
  }
  const std::vector<std::string> words = sites::queryWords(q);
  const long long start = sites::numberParameter(request.target, "start", 0);
  pager_.slice(
      categoryOf(sites::SearchSite::Images), wordsOf(words), start, sites::kImagesPerPage,
      hasPicture, [this, words, start, reply = std::move(reply)](ResultSlice slice) {
        if (std::optional<Response> failure = failureOf(slice)) return reply(*failure);
        reply(noted(sites::httpResponse(imagePage(brand_, slice, words, start,
                                                  hosts_.host(sites::SearchSite::Images),
                                                  images_)),
                    slice, Told::Rows));
      },
      asker);
}

void GatewaySites::answerPicture(const std::string& id, bool thumbnail, Reply reply,
                                 const QObject* asker) {
  const std::shared_ptr<const InstanceResult> result = images_.find(id);
  if (!result) {
    reply(notFound("for picture " + id));
    return;
  }
  const PictureSource source = pictureSource(*result, thumbnail);
  const QString key = source.key();
  if (const std::optional<Picture> kept = pictures_.find(key)) {
    reply(Response(kept->response));
    return;
  }
  // Those who ask for a picture being fetched wait for that fetch.
  PictureAsked& asked = picturesAsked_[key];
  QMetaObject::Connection leaving;
  if (asker) {
    leaving = QObject::connect(asker, &QObject::destroyed, &context_,
                               [this, key, asker] { leavePicture(key, asker); });
  }
  asked.waiting.push_back({std::move(reply), asker, leaving});
  if (asked.waiting.size() > 1) return;
  const Fetching fetching =
      fetcher_.get(QUrl(source.address), pictureLimits_, [this, source](Fetched fetched) {
    const std::string_view bytes(fetched.body.constData(),
                                 static_cast<std::size_t>(fetched.body.size()));
    const std::optional<std::string_view> type = rasterPictureType(bytes);
    if (!fetched.ok() || !type) {
      const QString why = whyNoPicture(fetched);
      log_(QStringLiteral("picture %1: %2").arg(source.address, why));
      GatewayFault fault = fetched.fault();
      // A whole answer that is no raster picture is refused by the gateway's own rule.
      if (fetched.ok()) fault = GatewayFault{502, "http_request_denied", {}, 0};
      fault.details = "The picture could not be fetched: " + why.toStdString() + ".";
      passPicture(source.key(),
                  Response(refusedPictureResponse(fault, pictureRefusalWords(fetched))), false);
      return;
    }
    if (!source.scaled) {
      passPicture(source.key(), pictureResponse(fetched.body, *type));
      return;
    }
    scalePictureLater(
        fetched.body, QSize(sites::kThumbnailWidth, sites::kThumbnailHeight), &fetcher_,
        [this, source, body = fetched.body, type = *type](Scaling scaling) {
          if (scaling.tooLarge) {
            // Refused, not passed on, so that the viewer does not decode it either.
            log_(QStringLiteral("picture %1: too large to scale, refused").arg(source.address));
            GatewayFault fault{502, "http_request_denied", {}, 0};
            fault.details = "The picture is too large to be scaled down.";
            passPicture(source.key(), Response(refusedPictureResponse(fault, kTooLargeWords)),
                        false);
            return;
          }
          if (!scaling.png) {
            log_(QStringLiteral("picture %1: cannot be scaled, passed as it is")
                     .arg(source.address));
          }
          passPicture(source.key(), scaling.png ? pictureResponse(*scaling.png, "image/png")
                                                : pictureResponse(body, type));
        });
  });
  // Unless it failed at once, and those waiting were answered.
  if (const auto still = picturesAsked_.find(key); still != picturesAsked_.end())
    still->second.fetching = fetching;
}

void GatewaySites::passPicture(const QString& key, const Response& response, bool keep) {
  const auto asked = picturesAsked_.find(key);
  const std::vector<PictureAsked::Asker> waiting =
      asked == picturesAsked_.end() ? std::vector<PictureAsked::Asker>{}
                                    : std::move(asked->second.waiting);
  if (asked != picturesAsked_.end()) picturesAsked_.erase(asked);
  if (keep) pictures_.keep(key, Picture{response.bytes});
  for (const PictureAsked::Asker& each : waiting) {
    QObject::disconnect(each.leaving);
    each.reply(response);
  }
}

void GatewaySites::leavePicture(const QString& key, const QObject* asker) {
  const auto asked = picturesAsked_.find(key);
  if (asked == picturesAsked_.end()) return;
  std::erase_if(asked->second.waiting,
                [asker](const PictureAsked::Asker& each) { return each.client == asker; });
  if (!asked->second.waiting.empty()) return;
  asked->second.fetching.abort();
  picturesAsked_.erase(asked);
}

void GatewaySites::answerCatalogue(const sites::Request& request, Reply reply,
                                   const QObject* asker) {
  const std::string_view path = sites::targetPath(request.target);
  if (const std::optional<int> page = sites::cataloguePageNumber(path)) {
    const std::vector<std::string> words =
        sites::queryWords(sites::queryParameter(request.target, "qt").value_or(""));
    const long long first = static_cast<long long>(*page - 1) * sites::kProgramsPerPage;
    pager_.slice(categoryOf(sites::SearchSite::Catalogue), wordsOf(words), first,
                 sites::kProgramsPerPage, {},
                 [this, words, page = *page, reply = std::move(reply)](ResultSlice slice) {
                   if (std::optional<Response> failure = failureOf(slice)) return reply(*failure);
                   reply(noted(sites::httpResponse(cataloguePage(
                                   brand_, slice, words, page,
                                   hosts_.host(sites::SearchSite::Catalogue), programs_)),
                               slice, Told::Rows));
                 },
                 asker);
    return;
  }
  if (const std::optional<std::string> id = sites::programNameInPath(path)) {
    if (const std::shared_ptr<const InstanceResult> result = programs_.find(*id)) {
      reply(sites::httpResponse(programPageOf(brand_, *result)));
    } else {
      reply(notFound("for program " + *id));
    }
    return;
  }
  if (sites::isFrontPage(path)) {
    reply(sites::httpResponse(sites::writeCatalogueFrontPage(brand_)));
    return;
  }
  reply(notFound(path));
}

void GatewaySites::answerFiles(const sites::Request& request, Reply reply,
                               const QObject* asker) {
  const std::string_view path = sites::targetPath(request.target);
  if (sites::isFrontPage(path)) {
    reply(sites::httpResponse(sites::writeFileSearchFrontPage()));
    return;
  }
  if (path != sites::kFileSearchPath) {
    reply(notFound(path));
    return;
  }
  const std::vector<std::string> words =
      sites::queryWords(sites::queryParameter(request.target, "q").value_or(""));
  const long long first = std::max(sites::numberParameter(request.target, "f", 1), 1);
  pager_.slice(categoryOf(sites::SearchSite::Files), wordsOf(words), first - 1,
               static_cast<int>(sites::kFileEntriesPerPage), {},
               [first, reply = std::move(reply)](ResultSlice slice) {
                 if (std::optional<Response> failure = failureOf(slice)) return reply(*failure);
                 reply(noted(sites::httpResponse(filePage(slice, first)), slice, Told::Rows));
               },
               asker);
}

}  // namespace netskim::gateway
