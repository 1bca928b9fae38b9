/*
 * Builds the display strings for search notes: the line on engines without an answer, a row's tip,
 * and the escaping that lets such text stand in a tooltip. Each function returns an empty string
 * when it has nothing to tell.
 */
#include "search/search_notes_text.h"

#include <QStringList>

namespace netskim {

QString unansweredEnginesText(const std::vector<std::string>& engines) {
  if (engines.empty()) return {};
  QStringList named;
  for (std::size_t i = 0; i < engines.size() && i < kShownEngines; ++i)
    named << QString::fromStdString(engines[i]);
  QString text = QStringLiteral("%1 %2 did not answer: %3")
                     .arg(engines.size())
                     .arg(engines.size() == 1 ? QStringLiteral("engine")
                                              : QStringLiteral("engines"),
                          named.join(QStringLiteral(", ")));
  // With 11 engines the loop stops after 8 and this adds 11 - 8 = 3 more; with exactly 8 nothing
  // is added.
  if (engines.size() > kShownEngines)
    text += QStringLiteral(", and %1 more").arg(engines.size() - kShownEngines);
  return text;
}

QString rowNoteText(const RowNote& note) {
  QStringList lines;
  if (!note.snippet.empty()) lines << QString::fromStdString(note.snippet);
  if (!note.engines.empty())
    lines << QStringLiteral("Found by: ") + QString::fromStdString(note.engines);
  if (!note.published.empty())
    lines << QStringLiteral("Published: ") + QString::fromStdString(note.published);
  return lines.join(QLatin1Char('\n'));
}

// Escaping must come before the line breaks are put in, or the break tags would be escaped too and
// show as text.
QString plainTip(const QString& plain) {
  if (plain.isEmpty()) return {};
  // A tip that looks like markup is shown as markup: this one always is, all of it escaped.
  return QStringLiteral("<qt>") +
         plain.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) +
         QStringLiteral("</qt>");
}

}  // namespace netskim
