#include "gateway/fetcher.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

namespace netskim::gateway {
namespace {

quint16 portOf(const QUrl& url) {
  return static_cast<quint16>(url.port(url.scheme() == QLatin1StringView("https") ? 443 : 80));
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Errors where no connection came about, so that the host's next address may do better.
bool noConnection(QNetworkReply::NetworkError error) {
  return error == QNetworkReply::ConnectionRefusedError ||
         error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::HostNotFoundError;
}

Fetched failure(Fetched::Failure kind, QString error) {
  Fetched fetched;
  fetched.failure = kind;
  fetched.error = std::move(error);
  return fetched;
}

Fetched::Failure failureOf(QNetworkReply::NetworkError error, int status) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError: return Fetched::Failure::ConnectionRefused;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return Fetched::Failure::NoSuchHost;
    case QNetworkReply::ProxyTimeoutError: return Fetched::Failure::TimedOut;
    // The transfer timeout cancels the request; nothing else here does.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError: return Fetched::Failure::TimedOut;
    default: return status != 0 ? Fetched::Failure::BrokeOff : Fetched::Failure::Other;
  }
}

}  // namespace

std::optional<ProxyFailure> proxyFailureOf(const Fetched& fetched) {
  if (fetched.proxyStatus.isEmpty()) return std::nullopt;
  // Read as the header block of a response, after its status line.
  return proxyFailure("HTTP/1.1\r\nProxy-Status: " + fetched.proxyStatus.toStdString() + "\r\n");
}

GatewayFault Fetched::fault() const {
  GatewayFault fault;
  switch (failure) {
    case Failure::None:
      fault.error = "destination_unavailable";
      fault.receivedStatus = status;
      break;
    case Failure::NotAllowed: fault.error = "destination_ip_prohibited"; break;
    case Failure::NoSuchHost: fault.error = "dns_error"; break;
    case Failure::ConnectionRefused: fault.error = "connection_refused"; break;
    case Failure::TimedOut:
      fault.status = 504;
      fault.error = status == 0 ? "http_response_timeout" : "connection_read_timeout";
      break;
    case Failure::TooLarge: fault.error = "http_response_body_size"; break;
    case Failure::BrokeOff: fault.error = "http_response_incomplete"; break;
    case Failure::Other: fault.error = "destination_unavailable"; break;
  }
  return fault;
}

struct Fetching::Call {
  FetchLimits limits;
  std::function<void(Fetched)> done;  // empty once called, or once given up
  QPointer<QNetworkReply> reply;      // the request asked now
  QTimer deadline;
  bool pastDeadline = false;

  void end(Fetched fetched) {
    deadline.stop();
    std::exchange(done, {})(std::move(fetched));
  }
};

void Fetching::abort() {
  const std::shared_ptr<Call> call = call_.lock();
  if (!call || !call->done) return;
  call->done = nullptr;
  call->deadline.stop();
  if (call->reply) call->reply->abort();  // finished at once, with no one told
}

Fetcher::Fetcher(AddressPolicy reachable, QObject* parent)
    : QObject(parent), reachable_(std::move(reachable)) {
  network_.setProxy(QNetworkProxy::NoProxy);
}

void Fetcher::useRoute(const ProxyRoute& route) {
  viaProxy_ = route.viaProxy();
  proxy_ = viaProxy_
               ? QStringLiteral("%1:%2").arg(QString::fromStdString(route.host)).arg(route.port)
               : QString();
  network_.setProxy(viaProxy_ ? QNetworkProxy(QNetworkProxy::HttpProxy,
                                               QString::fromStdString(route.host), route.port)
                              : QNetworkProxy(QNetworkProxy::NoProxy));
}

Fetching Fetcher::get(const QUrl& url, const FetchLimits& limits,
                      std::function<void(Fetched)> done) {
  auto call = std::make_shared<Call>();
  call->limits = limits;
  call->done = std::move(done);
  call->deadline.setSingleShot(true);
  connect(&call->deadline, &QTimer::timeout, this, [weak = std::weak_ptr<Call>(call)] {
    const std::shared_ptr<Call> late = weak.lock();
    if (!late || !late->done) return;
    late->pastDeadline = true;
    if (late->reply) {
      late->reply->abort();  // told as it finishes
    } else {
      late->end(failure(Fetched::Failure::TimedOut,
                        QStringLiteral("no whole answer within %1 s")
                            .arg(late->limits.deadlineMs / 1000.0)));
    }
  });
  call->deadline.start(limits.deadlineMs);
  fetch(url, kMaxRedirects, call);
  return Fetching(call);
}

void Fetcher::fetch(const QUrl& url, int redirectsLeft, const std::shared_ptr<Call>& call) {
  if (!url.isValid() || url.host().isEmpty() ||
      (url.scheme() != QLatin1StringView("http") && url.scheme() != QLatin1StringView("https"))) {
    call->end(failure(Fetched::Failure::Other, QStringLiteral("not an http or https address")));
    return;
  }
  if (viaProxy_) {
    if (const std::optional<QString> refused =
            refusalThroughProxy(url.host(QUrl::FullyEncoded), portOf(url), reachable_)) {
      call->end(failure(Fetched::Failure::NotAllowed, *refused));
      return;
    }
    ask(url, {}, redirectsLeft, call);
    return;
  }
  reachableAddresses(
      url.host(QUrl::FullyEncoded), portOf(url), reachable_, this,
      [this, url, redirectsLeft, call](const Reachable& reachable) {
        if (!call->done) return;  // given up meanwhile
        if (reachable.addresses.isEmpty()) {
          call->end(failure(reachable.refused ? Fetched::Failure::NotAllowed
                                              : Fetched::Failure::NoSuchHost,
                            reachable.why));
          return;
        }
        ask(url, reachable.addresses, redirectsLeft, call);
      });
}

void Fetcher::ask(const QUrl& url, QList<QHostAddress> addresses, int redirectsLeft,
                  const std::shared_ptr<Call>& call) {
  const FetchLimits& limits = call->limits;
  // The connection goes to the address that was checked; the server still hears the name it
  // was asked by, and its certificate is checked against that name. Through the proxy the
  // request names its host, which the proxy looks up.
  QUrl direct = url;
  if (!addresses.isEmpty()) direct.setHost(addresses.takeFirst().toString());
  QNetworkRequest request(direct);
  request.setRawHeader("Host",
                       url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1());
  request.setPeerVerifyName(url.host(QUrl::FullyEncoded));  // an IDN in its ASCII form
  // HTTP/1.1, whose Host line above names the server.
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setTransferTimeout(limits.timeoutMs);
  request.setRawHeader("Accept", "application/json, image/*;q=0.9, */*;q=0.5");
  // One request to a connection: one the server has just closed is never asked again, which
  // would send the same search twice.
  request.setRawHeader("Connection", "close");
  QNetworkReply* reply = network_.get(request);
  call->reply = reply;
  auto result = std::make_shared<Fetched>();
  // Read as the bytes come, so that an answer past the cap is stopped there.
  connect(reply, &QNetworkReply::readyRead, reply, [reply, result, maxBytes = limits.maxBytes] {
    const qint64 room = maxBytes - result->body.size();
    result->body += reply->read(std::max<qint64>(room, 0));
    if (result->body.size() >= maxBytes && reply->bytesAvailable() > 0) {
      result->failure = Fetched::Failure::TooLarge;
      result->error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBytes);
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, result, url, addresses, redirectsLeft, call] {
            reply->deleteLater();
            call->reply = nullptr;
            if (!call->done) return;  // given up
            const FetchLimits& limits = call->limits;
            result->status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            result->contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
            result->proxyStatus = reply->rawHeader("Proxy-Status");
            if (call->pastDeadline) {
              result->failure = Fetched::Failure::TimedOut;
              result->error =
                  QStringLiteral("no whole answer within %1 s").arg(limits.deadlineMs / 1000.0);
            }
            // Whatever the status said, an answer that broke off or stalled is not complete.
            if (result->error.isEmpty() && reply->error() != QNetworkReply::NoError) {
              if (result->status == 0 && noConnection(reply->error()) && !addresses.isEmpty()) {
                ask(url, addresses, redirectsLeft, call);
                return;
              }
              result->failure = failureOf(reply->error(), result->status);
              result->error = result->failure == Fetched::Failure::TimedOut
                                  ? QStringLiteral("no answer within %1 s")
                                        .arg(limits.timeoutMs / 1000.0)
                                  : reply->errorString();
            }
            const QUrl target =
                reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (result->error.isEmpty() && isRedirect(result->status) && target.isValid()) {
              // Against the address by name, as the server wrote it for that.
              const QUrl next = url.resolved(target);
              if (redirectsLeft == 0) {
                call->end(failure(Fetched::Failure::Other,
                                  QStringLiteral("more than %1 redirects").arg(kMaxRedirects)));
              } else if (url.scheme() == QLatin1StringView("https") &&
                         next.scheme() != QLatin1StringView("https")) {
                call->end(failure(Fetched::Failure::Other,
                                  QStringLiteral("a redirect from https to %1 is not followed")
                                      .arg(next.scheme())));
              } else {
                fetch(next, redirectsLeft - 1, call);
              }
              return;
            }
            call->end(std::move(*result));
          });
}

}  // namespace netskim::gateway
