#pragma once

#include "app/html_viewer.h"
#include "app/message_boxes.h"
#include "app/url_opener.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace netskim::test {

struct ShownMessage {
  MessageIcon icon;
  QString title;
  QString text;
};

// Records every message instead of showing it; `whileShown` runs as if the user took a
// while to close the box (events may be processed there).
class FakeMessageBoxes : public MessageBoxes {
 public:
  void show(QWidget*, MessageIcon icon, const QString& title, const QString& text) override {
    shown.append({icon, title, text});
    if (whileShown) whileShown();
  }
  QStringList texts() const {
    QStringList all;
    for (const ShownMessage& m : shown) all << m.text;
    return all;
  }
  QList<ShownMessage> shown;
  std::function<void()> whileShown;
};

class FakeUrlOpener : public UrlOpener {
 public:
  void open(const QString& address) override { opened << address; }
  QStringList opened;
};

// A plain widget that remembers where it was sent.
class FakeHtmlViewer : public HtmlViewer {
 public:
  explicit FakeHtmlViewer(QWidget* parent) : widget_(new QWidget(parent)) {}
  QWidget* widget() override { return widget_; }
  void navigate(const QString& localPath) override { navigations << localPath; }
  void setSilent(bool on) override { silent = on; }

  QStringList navigations;
  bool silent = false;

 private:
  QWidget* widget_;
};

}  // namespace netskim::test
