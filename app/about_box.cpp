#include "app/about_box.h"

#include "app/services.h"
#include "app/shipped_image.h"
#include "app/system_info.h"
#include "app/system_info_dialog.h"
#include "ui/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

#include <utility>

namespace netskim {
namespace {

QLabel* picture(QWidget* parent, const char* name, const QString& image, int left, int top,
                int width, int height) {
  auto* label = placeInTwips(new QLabel(parent), name, {left, top, width, height});
  label->setPixmap(shippedImage(image));
  label->setScaledContents(true);
  return label;
}

// A line from (left, top) to (right, top) in twips, drawn widthInPixels wide in the palette's
// colour `role`, so that the etching reads on a dark desktop as on a light one.
QFrame* line(QWidget* parent, const char* name, QPalette::ColorRole role, int left, int top,
             int right, int widthInPixels) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(right - left),
                     widthInPixels);
  frame->setBackgroundRole(role);
  frame->setAutoFillBackground(true);
  return frame;
}

}  // namespace

AboutBox::AboutBox(const Services& services, QWidget* owner, SystemReport report)
    : QDialog(owner), services_(services), report_(std::move(report)) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(QStringLiteral("About Netskim"));
  setWindowIcon(QIcon(shippedImage(QStringLiteral("netskim.png"))));
  // A fixed dialog border without minimise and maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setModal(true);
  setFixedSize(twipsToPixels(4800), twipsToPixels(2475));

  pictureLabel = picture(this, "Image1", QStringLiteral("about-picture.png"), 120, 120, 1230, 1170);
  iconLabel = picture(this, "Image2", QStringLiteral("netskim.png"), 1440, 120, 480, 480);
  titleLabel =
      placeInTwips(new QLabel(QStringLiteral("Netskim"), this), "lblTitle", {2730, 120, 1725, 240});
  versionLabel = placeInTwips(new QLabel(QStringLiteral("Version 1.0.0"), this), "lblVersion",
                              {2730, 420, 1845, 225});
  descriptionLabel = placeInTwips(
      new QLabel(
          QStringLiteral(
              "This program is for searching information, images and files on the internet."),
          this),
      "lblDescription", {1530, 724, 3165, 570});
  descriptionLabel->setWordWrap(true);
  descriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  separatorShade = line(this, "Line1", QPalette::Dark, 90, 1365, 4680, 1);
  separatorLight = line(this, "Line2", QPalette::Light, 105, 1380, 4680, 2);

  okButton =
      placeInTwips(new QPushButton(QStringLiteral("OK"), this), "cmdOK", {3645, 1545, 1140, 345});
  systemInfoButton = placeInTwips(new QPushButton(QStringLiteral("&System Info..."), this),
                                  "cmdSysInfo", {3660, 1995, 1125, 345});
  // OK is the default button; Esc closes the dialog as OK does.
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(systemInfoButton, &QPushButton::clicked, this, [this] { startSystemInfo(); });
  setTabOrder(okButton, systemInfoButton);
  okButton->setFocus();

  // Centred on the screen, whoever owns it.
  const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void AboutBox::startSystemInfo() {
  const std::optional<std::string> tool =
      findSystemInfoTool(*services_.registry, services_.fileExists);
  if (tool && services_.startProgram(*tool)) return;
  SystemInfoDialog dialog(QString::fromStdString(systemReportText(report_)), this);
  dialog.exec();
}

}  // namespace netskim
