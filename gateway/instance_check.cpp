#include "gateway/instance_check.h"

#include "gateway/instance_answer.h"

#include <QRegularExpression>
#include <memory>

namespace netskim::gateway {
namespace {

InstanceCheck notAnswering(QString words) { return {false, std::move(words)}; }

// Why a fetch that failed gave no answer.
QString whyNot(const Fetched& fetched) {
  if (fetched.status == 403) {
    return QStringLiteral("The instance refuses JSON searches (403 Forbidden): its JSON output "
                          "is turned off (search: formats: [html, json] in its settings.yml "
                          "turns it on)");
  }
  if (fetched.refused()) {
    return QStringLiteral("The instance answered with status %1: is this the address of a "
                          "search instance?")
        .arg(fetched.status);
  }
  switch (fetched.failure) {
    case Fetched::Failure::TimedOut:
      return QStringLiteral("The instance does not answer: %1").arg(fetched.error);
    case Fetched::Failure::BrokeOff:
    case Fetched::Failure::TooLarge:
      return QStringLiteral("The instance's answer broke off: %1").arg(fetched.error);
    default:
      return QStringLiteral("The instance cannot be reached: %1").arg(fetched.error);
  }
}

QString statusText(int status) {
  switch (status) {
    case 403: return QStringLiteral("403 Forbidden");
    case 407: return QStringLiteral("407 Proxy Authentication Required");
    default: return QStringLiteral("status %1").arg(status);
  }
}

// A text of a refusal as it may be shown: plain, one line, cut to a bound.
QString shownWords(QString text) {
  static const QRegularExpression blanks(QStringLiteral("[\\s\\x00-\\x1f\\x7f]+"));
  text = text.replace(blanks, QStringLiteral(" ")).trimmed();
  constexpr qsizetype kShown = 200;
  return text.size() > kShown ? text.left(kShown) + QStringLiteral("...") : text;
}

// What a refusing page says of itself: its title, when it has one.
QString titleOf(const QByteArray& page) {
  const qsizetype start = page.indexOf("<title>");
  if (start < 0) return {};
  const qsizetype end = page.indexOf("</title>", start);
  if (end < 0) return {};
  return shownWords(QString::fromUtf8(page.mid(start + 7, end - start - 7)));
}

// The proxy's own refusal of a request, in its words.
QString proxyRefused(const QString& proxy, int status, const QString& words) {
  QString text = QStringLiteral("The proxy %1 refused the request (%2), not the instance")
                     .arg(proxy, statusText(status));
  return words.isEmpty() ? text : text + QStringLiteral(": ") + words;
}

// A refusal through the proxy is the proxy's when its Proxy-Status says that it failed, when
// it asks for a sign-in (407), or when a 403 comes for the instance's front page as well; the
// instance's own otherwise.
void whoRefused(const QUrl& instance, Fetcher& fetcher, const FetchLimits& limits,
                const Fetched& refused, std::function<void(InstanceCheck)> done) {
  if (const std::optional<ProxyFailure> failure = proxyFailureOf(refused)) {
    done(notAnswering(proxyRefused(fetcher.proxy(), refused.status,
                                   shownWords(QString::fromStdString(failure->reason())))));
    return;
  }
  if (refused.status == 407) {
    done(notAnswering(proxyRefused(fetcher.proxy(), refused.status, titleOf(refused.body))));
    return;
  }
  if (refused.status != 403) {
    done(notAnswering(whyNot(refused)));
    return;
  }
  const QUrl front = instance.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
  fetcher.get(front, limits, [done = std::move(done), refused, proxy = fetcher.proxy()](
                                 Fetched fetched) {
    if (fetched.status == refused.status) {
      done(notAnswering(proxyRefused(proxy, refused.status, titleOf(refused.body))));
      return;
    }
    done(notAnswering(whyNot(refused)));
  });
}

}  // namespace

void checkInstance(const QUrl& instance, Fetcher& fetcher, const FetchLimits& limits,
                   std::function<void(InstanceCheck)> done) {
  const QUrl search = instanceSearchUrl(instance, kCheckWords, 1, "general");
  if (search.isEmpty()) {
    done(notAnswering(QStringLiteral("This is no http:// or https:// address of an instance")));
    return;
  }
  fetcher.get(search, limits, [done = std::move(done), scheme = instance.scheme(), instance,
                               &fetcher, limits](Fetched fetched) {
    if (fetched.refused() && !fetcher.proxy().isEmpty()) {
      whoRefused(instance, fetcher, limits, fetched, std::move(done));
      return;
    }
    if (!fetched.ok()) {
      done(notAnswering(whyNot(fetched)));
      return;
    }
    const ReadAnswer read = readInstanceAnswer(
        std::string_view(fetched.body.constData(), static_cast<std::size_t>(fetched.body.size())),
        scheme.toStdString());
    if (read.fault == AnswerFault::InstanceError) {
      QString words = QString::fromStdString(read.detail);
      words[0] = words[0].toUpper();
      done(notAnswering(words));
      return;
    }
    if (read.fault != AnswerFault::None) {
      done(notAnswering(QStringLiteral("This is not a search instance's answer: %1")
                            .arg(QString::fromStdString(read.detail))));
      return;
    }
    const auto count = static_cast<qsizetype>(read.answer.results.size());
    const QString found =
        count == 1 ? QStringLiteral("1 result") : QStringLiteral("%1 results").arg(count);
    done({true, found + QStringLiteral(": the instance answers")});
  });
}

}  // namespace netskim::gateway
