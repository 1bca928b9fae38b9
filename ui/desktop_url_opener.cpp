#include "ui/desktop_url_opener.h"

#include <QDesktopServices>
#include <QProcess>

#include <utility>

namespace netskim {
namespace {

// What the opener wrote last on its error output is its reason; a browser it waits on may
// write for hours, so only the tail is kept.
constexpr qsizetype kKeptErrorBytes = 2048;

// xdg-open's documented exit codes, for an opener that ended without a word.
QString exitCodeMeaning(int code) {
  switch (code) {
    case 1: return QStringLiteral("error in command line syntax");
    case 2: return QStringLiteral("one of the files passed on the command line did not exist");
    case 3: return QStringLiteral("no method available: a required tool could not be found");
    case 4: return QStringLiteral("the action failed");
    default: return QStringLiteral("it failed");
  }
}

QString lastLine(const QByteArray& output) {
  const QList<QByteArray> lines = output.split('\n');
  for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
    const QString text = QString::fromLocal8Bit(line->trimmed());
    if (!text.isEmpty()) return text;
  }
  return {};
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(QString program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
  for (QProcess* process : processes_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
    if (process->state() == QProcess::NotRunning) continue;
    process->disconnect();
    process->setParent(nullptr);
  }
}

int DesktopUrlOpener::running() const {
  int count = 0;
  for (const QProcess* process :
       processes_.findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
    count += process->state() != QProcess::NotRunning;
  return count;
}

void DesktopUrlOpener::open(const QString& address, FailureHandler failed) {
  const QUrl url = parsedAddress(address);
  auto* process = new QProcess(&processes_);
  process->setProgram(program_);
  process->setArguments({QString::fromUtf8(url.toEncoded())});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  auto errors = std::make_shared<QByteArray>();
  QObject::connect(process, &QProcess::readyReadStandardError, process, [process, errors] {
    errors->append(process->readAllStandardError());
    if (errors->size() > kKeptErrorBytes) errors->remove(0, errors->size() - kKeptErrorBytes);
  });
  QObject::connect(
      process, &QProcess::finished, process,
      [this, process, errors, failed](int code, QProcess::ExitStatus status) {
        errors->append(process->readAllStandardError());
        process->deleteLater();
        if (status == QProcess::NormalExit && code == 0) return;
        const QString said = lastLine(*errors);
        if (status != QProcess::NormalExit)
          failed(QStringLiteral("%1 stopped before it had opened it").arg(program_));
        else if (said.isEmpty())
          failed(QStringLiteral("%1: %2 (exit code %3)").arg(program_, exitCodeMeaning(code))
                     .arg(code));
        else
          failed(QStringLiteral("%1 (exit code %2)").arg(said).arg(code));
      });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [this, process, url, failed](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart) return;
                     const QString why = process->errorString();
                     process->deleteLater();
                     if (!QDesktopServices::openUrl(url))
                       failed(QStringLiteral("%1 could not be started: %2").arg(program_, why));
                   });
  process->start();
}

}  // namespace netskim
