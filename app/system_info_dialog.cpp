#include "app/system_info_dialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace netskim {

SystemInfoDialog::SystemInfoDialog(const QString& report, QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("systemInfoDialog"));
  setWindowTitle(QStringLiteral("System Information"));
  setModal(true);

  reportText = new QPlainTextEdit(report, this);
  reportText->setObjectName(QStringLiteral("reportText"));
  reportText->setReadOnly(true);
  // Read-only text still takes the keyboard, so that it can be selected and copied without a
  // mouse.
  reportText->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  reportText->setLineWrapMode(QPlainTextEdit::NoWrap);
  reportText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  reportText->setAccessibleName(QStringLiteral("System information"));
  reportText->setAccessibleDescription(
      QStringLiteral("The program's version, Qt's, the system's, the folders the program writes "
                     "to and whether live search is on"));
  reportText->setTabChangesFocus(true);

  auto* buttons = new QDialogButtonBox(this);
  copyButton = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
  copyButton->setObjectName(QStringLiteral("copyButton"));
  copyButton->setAccessibleDescription(QStringLiteral("Copies all of it to the clipboard"));
  closeButton = buttons->addButton(QDialogButtonBox::Close);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  // Enter on a focused button does that button's work; elsewhere it closes the box.
  copyButton->setAutoDefault(true);
  closeButton->setAutoDefault(true);
  closeButton->setDefault(true);
  connect(copyButton, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(reportText->toPlainText()); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(reportText);
  layout->addWidget(buttons);

  // Wide and tall enough for the longest line and every line, within reason.
  const QFontMetrics metrics(reportText->font());
  int widest = 0;
  const QStringList lines = report.split(QLatin1Char('\n'));
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  reportText->setMinimumSize(std::min(widest + 4 * metrics.averageCharWidth(), 900),
                             std::min(static_cast<int>(lines.size()) + 1, 20) *
                                 metrics.lineSpacing());
  reportText->setFocus();
}

SystemReport thisSystemReport(const std::string& settingsFolder, const std::string& pagesFolder,
                              const QString& liveSearchInstance) {
  return {
      .programVersion = NETSKIM_VERSION,
      .qtVersion = QLibraryInfo::version().toString().toStdString(),
      .qtBuildVersion = QT_VERSION_STR,
      .platform = QGuiApplication::platformName().toStdString(),
      .system = QSysInfo::prettyProductName().toStdString(),
      .kernel = (QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()).toStdString(),
      .architecture = QSysInfo::currentCpuArchitecture().toStdString(),
      .settingsFolder = settingsFolder,
      .pagesFolder = pagesFolder,
      .liveSearch = liveSearchInstance.toStdString(),
  };
}

}  // namespace netskim
