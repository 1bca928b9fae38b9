#pragma once

#include <QString>

class QWidget;

namespace netskim {

enum class MessageIcon { None, Information, Exclamation, Critical };

// Every message the user is shown goes through here, so tests can read what was said.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal box with an OK button; returns when the user has closed it.
  virtual void show(QWidget* parent, MessageIcon icon, const QString& title,
                    const QString& text) = 0;
};

// The product name is the title of every notice.
inline const QString kProductName = QStringLiteral("Netskim");

// A socket's error report: "Error occurred.", "Error #: " and the number, and the
// description, in an exclamation box titled "Error".
void showSocketError(MessageBoxes& messages, QWidget* parent, int number,
                     const QString& description);

class QtMessageBoxes : public MessageBoxes {
 public:
  void show(QWidget* parent, MessageIcon icon, const QString& title,
            const QString& text) override;
};

}  // namespace netskim
