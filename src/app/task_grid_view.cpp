/*
 * Configures a QTableView over the task model as a grid with fixed rows, whole-row selection and
 * no scroll bars of its own, and translates its mouse input for the main window. Row numbers in
 * its public methods count from 1, with 0 meaning none, while model rows count from 0, so each
 * method converts at its edge. A left press outside every cell sets passing_to_window_, and the
 * moves and the matching release that follow are ignored too, so the whole drag reaches the
 * parent. Right presses are swallowed, and their release emits contextMenuWanted.
 */
#include "app/task_grid_view.h"

#include "app/task_progress_delegate.h"
#include "tasks/task_grid_model.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>

namespace tollimar {

TaskGridView::TaskGridView(TaskGridModel& model, QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("StringGrid1"));
  setAccessibleName(QStringLiteral("Task list"));
  setModel(&model);
  // The delegate has the view as its parent, which owns it; only the progress column paints bars.
  setItemDelegateForColumn(kProgressColumn, new TaskProgressDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrap(false);
  setShowGrid(true);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  // The header is two pixels taller than a row: 18.
  horizontalHeader()->setFixedHeight(kRowHeight + 2);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  // The table's corner button (hidden with the row header) is named too.
  setCornerButtonEnabled(false);
  // Names every direct child button, which includes the table's corner button.
  for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    corner->setAccessibleName(QStringLiteral("Select all tasks"));
  // Widths are set in column order, one for each of the six entries; the user may change them
  // afterwards.
  for (int column = 0; column < static_cast<int>(std::size(kColumnWidths)); ++column)
    setColumnWidth(column, kColumnWidths[column]);
}

int TaskGridView::CurrentRow() const {
  const QModelIndex current = currentIndex();
  // A current index in model row 0 gives 1; no current index gives 0.
  return current.isValid() ? current.row() + 1 : 0;
}

std::pair<int, int> TaskGridView::SelectedRows() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  // With nothing selected, both ends are the current row, so an empty grid gives 0..0.
  if (rows.isEmpty()) return {CurrentRow(), CurrentRow()};
  int first = rows.first().row();
  int last = first;
  // The minimum and maximum are taken over every selected row, so the order in which Qt lists them
  // does not matter.
  for (const QModelIndex& row : rows) {
    first = qMin(first, row.row());
    last = qMax(last, row.row());
  }
  // Model rows 3, 4 and 5 selected give 4..6.
  return {first + 1, last + 1};
}

void TaskGridView::SelectRows(int first, int last) {
  const QAbstractItemModel* grid = model();
  // Reversed ranges and ranges outside 1..rowCount are ignored and leave the selection as it was;
  // on an empty grid every call is ignored.
  if (first < 1 || last < first || last > grid->rowCount()) return;
  const QItemSelection range(grid->index(first - 1, 0), grid->index(last - 1, grid->columnCount() - 1));
  // NoUpdate moves the current index without touching the selection, which the next line replaces
  // with the whole range across all columns.
  selectionModel()->setCurrentIndex(grid->index(first - 1, 0), QItemSelectionModel::NoUpdate);
  selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

void TaskGridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();  // the current row stays where it is
    return;
  }
  if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) {
    // Outside the cells: the window moves itself. The moves and the release
    // of this press go to the window as well.
    passing_to_window_ = true;
    // The ignored event propagates to the parent widget.
    event->ignore();
    return;
  }
  QTableView::mousePressEvent(event);
}

void TaskGridView::mouseMoveEvent(QMouseEvent* event) {
  if (passing_to_window_) {
    event->ignore();
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void TaskGridView::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release ends the pass-through, matching the left press that started it.
  if (passing_to_window_ && event->button() == Qt::LeftButton) {
    passing_to_window_ = false;
    event->ignore();
    return;
  }
  if (event->button() == Qt::RightButton) {
    event->accept();
    // Emitted on release rather than press, with the global position, so the menu can open at the
    // pointer.
    emit contextMenuWanted(event->globalPosition().toPoint());
    return;
  }
  QTableView::mouseReleaseEvent(event);
}

void TaskGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a cell is reported as a row event and never reaches the base view; anywhere
  // else the base behaviour runs.
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    emit rowDoubleClicked();
    event->accept();
    return;
  }
  QTableView::mouseDoubleClickEvent(event);
}

}  // namespace tollimar
