#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace netskim {

class ResultList;

// A report-style list with the given column captions and widths (twips); several rows may be
// selected, and Ctrl+C copies the selected ones (see selectedRowsText). It sorts and filters
// as ResultList tells.
ResultList* makeReportList(QWidget* page, const QStringList& columns,
                            const std::vector<int>& columnWidths);

// Shows the address readable in the row's cell (ui/readable_address.h) and keeps it as it
// stands, for opening and copying.
void setAddressCell(QTreeWidgetItem* row, int column, const QString& address);
// What the cell stands for: the address it keeps, else the text it shows.
QString cellText(const QTreeWidgetItem* row, int column);

// The selected rows in the order shown (rows a filter hides left out), one line each, their
// columns separated by tabs (an address as it stands, not as it is shown): what a spreadsheet
// or an editor takes as a table. A tab or line end inside a column becomes a blank, so that
// every row stays one line.
QString selectedRowsText(const QTreeWidget* list);

// What an entry box holds, as the UTF-8 bytes a request is written from.
std::string typedText(const QLineEdit* box);

void setColumnWidthTwips(QTreeWidget* list, int column, double twips);
// Each of the list's two columns takes half of its current width, less 50 twips, and then
// less what keeps both in sight beside the vertical scroll bar.
void splitColumnsInHalf(QTreeWidget* list);
// The columns take the given shares (in hundredths) of what the list shows across at its
// current width with its vertical scroll bar, so that no row needs scrolling sideways; a
// share too narrow for its header's text widens to it, the others giving way.
void shareColumns(QTreeWidget* list, std::initializer_list<int> percentShares);

// Runs `open` on a double-click anywhere in the list (on a row or below the rows), and on
// Enter while the list has the focus, the keyboard's way to the same command.
void onListOpen(QTreeWidget* list, std::function<void()> open);

// Once the list holds rows, a mouse move over them gives it `tip`, which says how to open one.
// The tip then stays, also over an emptied list.
void showTipOnceListed(QTreeWidget* list, const QString& tip);

}  // namespace netskim
