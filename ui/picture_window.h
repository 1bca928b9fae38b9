#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;
class QPushButton;
class QWebEnginePage;
class QWebEngineView;

namespace netskim {

class PictureWindowPage;

// The window a gallery link opens: it shows the picture the link names in a page of its own,
// with scripts off, and steps through the gallery page's other pictures. Its title says which
// it is ("3 of 10"), and, once it is in, its size in pixels and its type, told by its first
// bytes. Esc and Ctrl+W close it; Left and Right (and its buttons) show the previous and next.
//
// Its controls, by the names the tests know them by:
//   PictureWindow                 the window
//   previousButton, nextButton    "< Previous" and "Next >"
class PictureWindow : public QWidget {
 public:
  PictureWindow();
  ~PictureWindow() override;

  // The page the browser fills for the link; it asks for the picture, and nothing loads.
  QWebEnginePage* page() const;
  // The gallery page's pictures in its order, as the gallery read them; any time after the
  // window is made.
  void setPictures(QList<QUrl> pictures);
  // The picture the link asked for; later ones are refused.
  void showLinked(const QUrl& picture);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(int by);
  void showPicture(const QUrl& picture);
  void showTitle();
  void readLoadedSize();
  void tellType(const QUrl& picture);

  QWebEngineView* view_;
  PictureWindowPage* page_;
  QPushButton* previous_;
  QPushButton* next_;
  QNetworkAccessManager* network_;
  QPointer<QNetworkReply> typeReply_;
  QList<QUrl> pictures_;
  QUrl shown_;
  QString size_;  // "640 x 480" once in
  QString type_;  // "PNG" once its first bytes are read
};

// A picture's type by its first bytes: "PNG", "JPEG", "GIF", "WebP", "BMP", "ICO", "AVIF",
// "SVG"; empty for anything else.
QString pictureTypeOf(const QByteArray& firstBytes);

}  // namespace netskim
