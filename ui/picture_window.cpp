#include "ui/picture_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace netskim {
namespace {

// Enough of a picture's start to tell its type, an SVG's prolog and comments included.
constexpr qint64 kTypeBytes = 512;

// A picture's address written into an attribute: the characters that could end it encoded.
QString attributeText(const QUrl& address) {
  return QString::fromLatin1(address.toEncoded())
      .replace(QLatin1Char('&'), QLatin1String("&amp;"))
      .replace(QLatin1Char('"'), QLatin1String("%22"))
      .replace(QLatin1Char('<'), QLatin1String("%3C"))
      .replace(QLatin1Char('>'), QLatin1String("%3E"));
}

}  // namespace

// The address is not loaded as a page (an answer of HTML or a script would then run as one);
// a page of the window's own shows it as a picture, which no script of it can run in, and the
// window runs no script at all.
class PictureWindowPage : public QWebEnginePage {
 public:
  PictureWindowPage(PictureWindow* window, QObject* parent)
      : QWebEnginePage(parent), window_(window) {
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
  }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (!isMainFrame) return false;
    // Our own page of the picture.
    if (url.scheme() == QLatin1String("data")) return true;
    if (linked_) return false;
    linked_ = true;
    // Not from inside the browser's own question.
    QMetaObject::invokeMethod(
        window_, [window = window_, url] { window->showLinked(url); }, Qt::QueuedConnection);
    return false;
  }
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                const QString&) override {}

 private:
  PictureWindow* window_;
  bool linked_ = false;
};

QString pictureTypeOf(const QByteArray& bytes) {
  if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return QStringLiteral("PNG");
  if (bytes.startsWith("\xff\xd8\xff")) return QStringLiteral("JPEG");
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return QStringLiteral("GIF");
  if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") return QStringLiteral("WebP");
  if (bytes.startsWith("BM") && bytes.size() >= 14) return QStringLiteral("BMP");
  if (bytes.startsWith(QByteArray("\0\0\1\0", 4))) return QStringLiteral("ICO");
  if (bytes.mid(4, 8) == "ftypavif") return QStringLiteral("AVIF");
  const QByteArray start = bytes.trimmed().toLower();
  if ((start.startsWith("<svg") || start.startsWith("<?xml")) && start.contains("<svg"))
    return QStringLiteral("SVG");
  return {};
}

PictureWindow::PictureWindow()
    : view_(new QWebEngineView(this)),
      page_(new PictureWindowPage(this, view_)),
      previous_(new QPushButton(QStringLiteral("< &Previous"), this)),
      next_(new QPushButton(QStringLiteral("&Next >"), this)),
      network_(new QNetworkAccessManager(this)) {
  setObjectName(QStringLiteral("PictureWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  previous_->setObjectName(QStringLiteral("previousButton"));
  next_->setObjectName(QStringLiteral("nextButton"));
  previous_->setAccessibleDescription(QStringLiteral("The gallery's picture before this one"));
  next_->setAccessibleDescription(QStringLiteral("The gallery's picture after this one"));
  // Enter on a focused button presses it, as Space does.
  previous_->setAutoDefault(true);
  next_->setAutoDefault(true);
  previous_->setEnabled(false);
  next_->setEnabled(false);
  connect(previous_, &QPushButton::clicked, this, [this] { step(-1); });
  connect(next_, &QPushButton::clicked, this, [this] { step(1); });
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool) { readLoadedSize(); });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(previous_);
  buttons->addWidget(next_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(view_, 1);
  layout->addLayout(buttons);
  // The browser's view takes keys for itself (Left and Right scroll): the window's are
  // looked at before they reach any of its widgets.
  qApp->installEventFilter(this);
}

PictureWindow::~PictureWindow() { qApp->removeEventFilter(this); }

QWebEnginePage* PictureWindow::page() const { return page_; }

void PictureWindow::setPictures(QList<QUrl> pictures) {
  pictures_ = std::move(pictures);
  showTitle();
}

void PictureWindow::showLinked(const QUrl& picture) { showPicture(picture); }

bool PictureWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
      static_cast<QWidget*>(watched)->window() != this)
    return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const bool ctrlW = key->key() == Qt::Key_W && key->modifiers() == Qt::ControlModifier;
  if (key->key() == Qt::Key_Escape || ctrlW || key->matches(QKeySequence::Close)) {
    close();
    return true;
  }
  if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier) return false;
  if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
    step(key->key() == Qt::Key_Left ? -1 : 1);
    return true;
  }
  return false;
}

void PictureWindow::step(int by) {
  const qsizetype at = pictures_.indexOf(shown_);
  if (at < 0) return;
  const qsizetype to = at + by;
  if (to < 0 || to >= pictures_.size()) return;
  showPicture(pictures_[to]);
}

void PictureWindow::showPicture(const QUrl& picture) {
  shown_ = picture;
  size_.clear();
  type_.clear();
  showTitle();
  page_->setHtml(QStringLiteral("<!DOCTYPE html><html><head><meta charset=utf-8></head>"
                                "<body style=\"margin:0\"><img src=\"%1\" alt=\"\" "
                                "style=\"max-width:100%%\"></body></html>")
                     .arg(attributeText(picture)));
  tellType(picture);
}

void PictureWindow::showTitle() {
  QStringList parts;
  const qsizetype at = pictures_.indexOf(shown_);
  if (at >= 0)
    parts << QStringLiteral("%1 of %2").arg(at + 1).arg(pictures_.size());
  const QString details = QStringList({size_, type_}).join(QLatin1Char(' ')).trimmed();
  if (!details.isEmpty()) parts << details;
  parts << shown_.toString();
  setWindowTitle(parts.join(QStringLiteral(" - ")));
  previous_->setEnabled(at > 0);
  next_->setEnabled(at >= 0 && at + 1 < pictures_.size());
}

// Scripts are off for the page; the window's own question runs apart from it.
void PictureWindow::readLoadedSize() {
  const QUrl asked = shown_;
  QPointer<PictureWindow> self(this);
  page_->runJavaScript(
      QStringLiteral("(function() { var i = document.images[0];"
                     "  return i && i.complete && i.naturalWidth > 0 ?"
                     "      i.naturalWidth + ' x ' + i.naturalHeight : ''; })()"),
      QWebEngineScript::ApplicationWorld, [self, asked](const QVariant& size) {
        if (!self || self->shown_ != asked) return;
        self->size_ = size.toString();
        self->showTitle();
      });
}

// The browser does not say what a picture's type is: its first bytes are read apart, as
// the browser reached it (through Qt's application proxy), and no more of it.
void PictureWindow::tellType(const QUrl& picture) {
  if (typeReply_) typeReply_->abort();
  QNetworkRequest request(picture);
  request.setRawHeader("Range", "bytes=0-" + QByteArray::number(kTypeBytes - 1));
  QNetworkReply* reply = network_->get(request);
  // A server that sends the whole picture all the same is not read on for it.
  reply->setReadBufferSize(kTypeBytes);
  typeReply_ = reply;
  auto head = std::make_shared<QByteArray>();
  const auto told = [this, reply, head, picture] {
    reply->disconnect(this);
    reply->deleteLater();
    if (reply->isRunning()) reply->abort();
    if (shown_ != picture) return;
    type_ = pictureTypeOf(*head);
    showTitle();
  };
  connect(reply, &QNetworkReply::readyRead, this, [reply, head, told] {
    head->append(reply->read(kTypeBytes - head->size()));
    if (head->size() >= kTypeBytes) told();
  });
  connect(reply, &QNetworkReply::finished, this, [reply, head, told] {
    if (head->size() < kTypeBytes) head->append(reply->read(kTypeBytes - head->size()));
    told();
  });
}

}  // namespace netskim
