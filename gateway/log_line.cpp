#include "gateway/log_line.h"

namespace netskim::gateway {
namespace {

bool printable(char32_t character) {
  const QChar::Category category = QChar::category(character);
  return QChar::isPrint(character) && category != QChar::Separator_Line &&
         category != QChar::Separator_Paragraph;
}

QString escaped(char32_t character) {
  const QString hex = QString::number(character, 16).toUpper();
  return character <= 0xff ? QStringLiteral("\\x%1").arg(hex, 2, u'0')
                           : QStringLiteral("\\u{%1}").arg(hex, 4, u'0');
}

}  // namespace

QString loggable(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t character = text[i].unicode();
    qsizetype length = 1;
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      character = QChar::surrogateToUcs4(text[i], text[i + 1]);
      length = 2;
    }
    if (character == u'\\') {
      out += QStringLiteral("\\\\");
    } else if (QChar::isSurrogate(character) || !printable(character)) {
      out += escaped(character);
    } else {
      out += text.mid(i, length);
    }
    i += length - 1;
  }
  return out;
}

}  // namespace netskim::gateway
