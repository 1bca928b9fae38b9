#pragma once

#include "app/registry.h"
#include "common/endpoints.h"
#include "site-layouts/search_sites.h"
#include "ui/html_viewer.h"
#include "ui/message_boxes.h"
#include "ui/url_opener.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
  // Every message as "title: text", for what a failing check prints.
  QStringList titled() const {
    QStringList all;
    for (const ShownMessage& m : shown) all << m.title + ": " + m.text;
    return all;
  }
  bool errorShown() const {
    return std::any_of(shown.begin(), shown.end(),
                       [](const ShownMessage& m) { return m.title == "Error"; });
  }
  QList<ShownMessage> shown;
  std::function<void()> whileShown;
};

class FakeUrlOpener : public UrlOpener {
 public:
  void open(const QString& address, FailureHandler failed) override {
    opened << address;
    if (!desktopOpens) failed(failureReason);
  }
  QStringList opened;
  // Whether the desktop's opener opens an address, and its reason when it does not.
  bool desktopOpens = true;
  QString failureReason = QStringLiteral("xdg-open: no method available (exit code 3)");
};

// A plain widget that remembers where it was sent.
class FakeHtmlViewer : public HtmlViewer {
 public:
  explicit FakeHtmlViewer(QWidget* parent) : widget_(new QWidget(parent)) {}
  QWidget* widget() override { return widget_; }
  void navigate(const QString& localPath) override { navigations << localPath; }
  void setSilent(bool on) override { silent = on; }
  void useRoute(const ProxyRoute& route) override { routes.push_back(route); }

  QStringList navigations;
  bool silent = false;
  std::vector<ProxyRoute> routes;

 private:
  QWidget* widget_;
};

inline HtmlViewerFactory fakeViewerFactory() {
  return [](QWidget* parent) { return std::unique_ptr<HtmlViewer>(new FakeHtmlViewer(parent)); };
}

// Every site host and the direct port pointed at a loopback server.
inline void pointAtLoopback(Endpoints& endpoints, quint16 port) {
  for (const sites::SearchSiteRow& row : sites::kSearchSites) endpoints.*row.host = "127.0.0.1";
  endpoints.directPort = port;
}

// A registry of keys under HKEY_LOCAL_MACHINE, each holding named values stored byte for
// byte (a string value may or may not end in its NUL).
class FakeRegistry : public Registry {
 public:
  struct Value {
    std::uint32_t type = kRegistryString;
    std::string bytes;
  };

  void setValue(const std::string& key, const std::string& name, Value value) {
    keys[key][name] = std::move(value);
  }

  std::optional<KeyHandle> openKey(std::uint32_t root, std::string_view keyName,
                                   std::uint32_t) override {
    if (root != kHkeyLocalMachine || keys.count(std::string(keyName)) == 0) return std::nullopt;
    opened.push_back(std::string(keyName));
    ++openKeys;
    return opened.size() - 1;
  }
  std::optional<ValueInfo> queryValue(KeyHandle key, std::string_view valueName,
                                      std::span<char> buffer) override {
    if (key >= opened.size()) return std::nullopt;
    const auto& values = keys[opened[key]];
    const auto found = values.find(std::string(valueName));
    if (found == values.end() || found->second.bytes.size() > buffer.size()) return std::nullopt;
    std::memcpy(buffer.data(), found->second.bytes.data(), found->second.bytes.size());
    return ValueInfo{found->second.type, static_cast<std::uint32_t>(found->second.bytes.size())};
  }
  void closeKey(KeyHandle) override { --openKeys; }

  std::map<std::string, std::map<std::string, Value>> keys;
  std::vector<std::string> opened;
  // Keys opened and not closed yet.
  int openKeys = 0;
};

}  // namespace netskim::test
