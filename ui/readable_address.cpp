/*
 * Rewrites an address for display: the text before the host passes as it is, the host is judged
 * label by label, and the rest goes through the percent-escape decoder. A label changes form on
 * the word of hostLabelShowsInUnicode: an xn-- label it accepts is decoded, and a Unicode label it
 * refuses goes to asciiLabel. That test gathers the scripts of the label's letters, has
 * isAllowedMix judge the combination, then rules out labels made only of look-alikes.
 */
#include "ui/readable_address.h"

#include "net/readable_address.h"

#include <QSet>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace netskim {
namespace {

// Cyrillic and Greek letters that a Latin one can pass for.
const QString& latinLookAlikes() {
  static const QString letters = QString::fromUtf8(
      "асԁеһіјӏорԛѕԝхуъьАВЕКМНОРСТХ"
      "αεικνορτυχΑΒΕΗΙΚΜΝΟΡΤΥΧΖ");
  return letters;
}

bool isAllowedMix(const QSet<QChar::Script>& scripts) {
  if (scripts.size() <= 1) return true;
  if (!scripts.contains(QChar::Script_Latin)) return false;
  const QSet<QChar::Script> japanese = {QChar::Script_Latin, QChar::Script_Han,
                                        QChar::Script_Hiragana, QChar::Script_Katakana};
  const QSet<QChar::Script> chinese = {QChar::Script_Latin, QChar::Script_Han,
                                       QChar::Script_Bopomofo};
  const QSet<QChar::Script> korean = {QChar::Script_Latin, QChar::Script_Han,
                                      QChar::Script_Hangul};
  // Containment, not equality: Latin with Han and Katakana passes as Japanese without any
  // Hiragana.
  if (japanese.contains(scripts) || chinese.contains(scripts) || korean.contains(scripts))
    return true;
  // Latin with Thai is two scripts and goes on to the last test; Latin with Thai and Han is three
  // that none of the sets holds, and is refused.
  if (scripts.size() != 2) return false;
  return !scripts.contains(QChar::Script_Cyrillic) && !scripts.contains(QChar::Script_Greek) &&
         !scripts.contains(QChar::Script_Cherokee);
}

// A label written in Unicode that may not show so: its ASCII form where it has one that is a
// label alone, else its UTF-8 percent-encoded, as nothing of it can pass for a host's part.
QString asciiLabel(const QString& label) {
  const QByteArray ace = QUrl::toAce(label, QUrl::IgnoreIDNWhitelist);
  // A dot is not among the accepted characters, so a label whose ASCII form came out as two parts
  // is percent-encoded instead.
  const bool plain = !ace.isEmpty() && std::all_of(ace.begin(), ace.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
  return QString::fromLatin1(plain ? ace : QUrl::toPercentEncoding(label));
}

QString readableHost(const QString& host) {
  QStringList labels = host.split(QLatin1Char('.'));
  for (QString& label : labels) {
    bool ascii = true;
    for (const QChar c : label) ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
      if (!label.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive)) continue;
      const QString unicode = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
      // A label that does not decode, or decodes to itself, stays in its xn-- form, as does one
      // whose Unicode may not show.
      if (!unicode.isEmpty() && unicode.compare(label, Qt::CaseInsensitive) != 0 &&
          hostLabelShowsInUnicode(unicode))
        label = unicode;
    } else if (!hostLabelShowsInUnicode(label)) {
      label = asciiLabel(label);
    }
  }
  return labels.join(QLatin1Char('.'));
}

}  // namespace

bool hostLabelShowsInUnicode(const QString& label) {
  QSet<QChar::Script> scripts;
  bool onlyLookAlikes = true;
  for (const char32_t c : label.toUcs4()) {
    if (c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      // Of the characters let in here, only letters sort above '9'. A label such as "12-3" leaves
      // the set empty, which isAllowedMix accepts.
      if (c > '9') scripts.insert(QChar::Script_Latin);
      continue;
    }
    if (!showsInAddress(c)) return false;
    const QChar::Category category = QChar::category(c);
    const bool letterMarkOrDigit =
        (category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing) ||
        category == QChar::Number_DecimalDigit ||
        (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other);
    if (!letterMarkOrDigit) return false;
    const QChar::Script script = QChar::script(c);
    // Characters shared between scripts, such as combining accents, neither add a script nor clear
    // the look-alike flag.
    if (script == QChar::Script_Common || script == QChar::Script_Inherited) continue;
    scripts.insert(script);
    // The table is searched by single UTF-16 units, so a character above 0xFFFF counts as no
    // look-alike.
    onlyLookAlikes = onlyLookAlikes && c <= 0xFFFF && latinLookAlikes().contains(QChar(c));
  }
  if (!isAllowedMix(scripts)) return false;
  // Cyrillic "сор" is refused, as all its letters are in the table; "москва" may show, because its
  // "м" is not.
  const bool cyrillicOrGreek =
      scripts.size() == 1 &&
      (scripts.contains(QChar::Script_Cyrillic) || scripts.contains(QChar::Script_Greek));
  return !(cyrillicOrGreek && onlyLookAlikes);
}

QString readableAddress(const QString& address) {
  const std::string bytes = address.toStdString();
  const AddressParts parts = splitAddressHost(bytes);
  QString shown = QString::fromUtf8(parts.beforeHost.data(),
                                    static_cast<qsizetype>(parts.beforeHost.size()));
  shown += readableHost(
      QString::fromUtf8(parts.host.data(), static_cast<qsizetype>(parts.host.size())));
  shown += QString::fromStdString(readablePercentEscapes(parts.afterHost));
  return shown;
}

}  // namespace netskim
