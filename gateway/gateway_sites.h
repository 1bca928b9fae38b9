#pragma once
// The search sites the tabs ask for, played from the instance's results: each request is
// answered once the instance has answered, in the layout of the site it was meant for.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gateway/fetcher.h"
#include "gateway/picture_cache.h"
#include "gateway/result_ids.h"
#include "gateway/result_pager.h"
#include "site-layouts/http_message.h"
#include "site-layouts/search_sites.h"
#include "site-layouts/site_brand.h"

namespace netskim::gateway {

class GatewaySites {
 public:
  using Log = std::function<void(const QString&)>;
  // A complete HTTP response: a page of the gateway's own, or a kept picture's, whose bytes
  // every answer of it shares rather than copies.
  struct Response {
    Response(const std::string& text) : bytes(QByteArray::fromStdString(text)) {}
    explicit Response(QByteArray shared) : bytes(std::move(shared)) {}
    QByteArray bytes;
  };
  using Reply = std::function<void(Response response)>;

  // `instanceLimits` bound each answer of the instance; pictures are given the same times.
  GatewaySites(QUrl instance, FetchLimits instanceLimits, sites::SiteHosts hosts, Fetcher& fetcher,
               Log log);

  // Whether `host` (lower case, without port) is one of the sites played here.
  bool plays(const std::string& host) const;

  // Answers `request` for a played host with a complete HTTP response, through `reply`
  // (called once, maybe at once). Once `asker` (the client's connection) is gone, `reply` is
  // not called, and what is fetched for it alone is given up.
  void answer(const sites::Request& request, Reply reply, const QObject* asker = nullptr);

  // Answers `request` as the plain keyword site that `layout` writes, from the instance's
  // `category`: the front page, or a page of results (any other target is not found).
  void answerKeywordSite(const sites::KeywordSiteLayout& layout, const std::string& category,
                         const sites::Request& request, Reply reply,
                         const QObject* asker = nullptr);

  // The instance's results, read as far as the tabs page (its instances, options, clock).
  ResultPager& pager() { return pager_; }

  // The bytes of the results and pictures kept now.
  std::size_t bytesKept() const {
    return pager_.bytesKept() + static_cast<std::size_t>(pictures_.size());
  }

 private:
  using Answer = void (GatewaySites::*)(const sites::Request&, Reply, const QObject*);
  // The answer of a site with pages of its own; none for a plain keyword site.
  static Answer ownAnswerOf(sites::SearchSite site);
  // Each such site's answer.
  void answerWeb(const sites::Request& request, Reply reply, const QObject* asker);
  void answerImages(const sites::Request& request, Reply reply, const QObject* asker);
  void answerCatalogue(const sites::Request& request, Reply reply, const QObject* asker);
  void answerFiles(const sites::Request& request, Reply reply, const QObject* asker);
  // The picture of an image result: its thumbnail or its full-size picture.
  void answerPicture(const std::string& id, bool thumbnail, Reply reply, const QObject* asker);
  // Answers those waiting for the picture kept as `key`, and keeps it when `keep`.
  void passPicture(const QString& key, const Response& response, bool keep = true);
  // Lets go of `asker`'s wait for the picture kept as `key`, and of its fetch when no one
  // else waits for it.
  void leavePicture(const QString& key, const QObject* asker);

  // Those waiting for a picture being fetched, and the fetch.
  struct PictureAsked {
    struct Asker {
      Reply reply;
      const QObject* client;  // told apart by it once it is gone; null: never goes
      QMetaObject::Connection leaving;
    };
    std::vector<Asker> waiting;
    Fetching fetching;
  };

  QUrl instance_;
  sites::SiteHosts hosts_;
  Fetcher& fetcher_;
  Log log_;
  FetchLimits pictureLimits_;
  sites::SiteBrand brand_;
  ResultPager pager_;
  ResultIds images_;
  ResultIds programs_;
  PictureCache pictures_;
  std::map<QString, PictureAsked> picturesAsked_;  // by key, while being fetched
  QObject context_;  // ends the watch on the askers with the sites
};

}  // namespace netskim::gateway
