// The status panels as assistive technology reads them.
#include "test_main.h"
#include "ui/status_panels.h"

#include <QAccessible>
#include <QLabel>

using namespace netskim;

class StatusPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  void aPanelIsReadByWhatItShows() {
    StatusPanels status(nullptr);
    status.setConnectionState(QStringLiteral("Resolving host"));
    status.setActivity(QStringLiteral("<b>Downloading</b> Data"));
    const struct { const char* name; QString text; QString description; } panels[] = {
        {"Panel1", QStringLiteral("Resolving host"), QStringLiteral("Connection state")},
        {"Panel2", QStringLiteral("<b>Downloading</b> Data"), QStringLiteral("Activity")}};
    for (const auto& panel : panels) {
      auto* label = status.findChild<QLabel*>(panel.name);
      QVERIFY(label);
      QAccessibleInterface* read = QAccessible::queryAccessibleInterface(label);
      QVERIFY(read);
      QCOMPARE(read->text(QAccessible::Name), panel.text);
      QCOMPARE(read->text(QAccessible::Description), panel.description);
      QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // A new state is read at once.
    status.setConnectionState(QStringLiteral("Closed"));
    QCOMPARE(QAccessible::queryAccessibleInterface(status.findChild<QLabel*>("Panel1"))
                 ->text(QAccessible::Name),
             QStringLiteral("Closed"));
  }
};

NETSKIM_TEST_MAIN(StatusPanelsTest)
#include "status_panels_test.moc"
