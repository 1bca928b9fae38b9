#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

namespace netskim::test {

// A shell script named xdg-open, first on PATH while the fake lives, that writes down the
// arguments it was given (one a line) and then runs the script body given. The body may
// wait for letEnd(): `while [ ! -e "$0.go" ]; do sleep 0.02; done`.
class FakeDesktopOpener {
 public:
  explicit FakeDesktopOpener(const QString& body) : path_(qgetenv("PATH")) {
    QFile script(program());
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >>\"$0.args\"\n" + body.toUtf8() + "\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", directory_.path().toLocal8Bit() + ':' + path_);
  }
  ~FakeDesktopOpener() { qputenv("PATH", path_); }

  QString program() const { return directory_.filePath(QStringLiteral("xdg-open")); }
  void letEnd() const {
    QFile go(program() + QStringLiteral(".go"));
    go.open(QIODevice::WriteOnly);
  }
  // Every argument of every start, in order.
  QStringList arguments() const {
    QFile args(program() + QStringLiteral(".args"));
    if (!args.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }

 private:
  QTemporaryDir directory_;
  QByteArray path_;
};

}  // namespace netskim::test
