/*
 * Holds the grid as rows of text cells plus per-row extras, and exposes them as a Qt table model.
 * Grid row 0 is the header, served through headerData; grid rows 1 and up are model rows 0 and up.
 * cells_ and extras_ are indexed by grid row and resized together in SetRowCount. Setters emit
 * change signals only for what actually changed: text through DisplayRole, the task values and the
 * rate through their own roles.
 */
#include "tasks/task_grid_model.h"

#include <algorithm>

namespace tollimar {

TaskGridModel::TaskGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void TaskGridModel::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  const int old = RowCount();
  if (rows == old) return;
  // Model rows are the grid's data rows: grid row r is model row r - 1.
  const int oldData = std::max(old - 1, 0);
  const int newData = std::max(rows - 1, 0);
  // The begin calls come before the storage changes and the end calls after: going from 1 to 4
  // grid rows gives oldData 0 and newData 3, so model rows 0..2 are inserted.
  if (newData > oldData) beginInsertRows(QModelIndex(), oldData, newData - 1);
  if (newData < oldData) beginRemoveRows(QModelIndex(), newData, oldData - 1);
  if (rows > old) {
    // New rows get cols_ empty cells, so Cell can index any column without a further check.
    for (int i = old; i < rows; ++i) cells_.append(QStringList(cols_, QString()));
  } else {
    cells_.resize(rows);
  }
  extras_.resize(rows);
  if (newData > oldData) endInsertRows();
  if (newData < oldData) endRemoveRows();
  // The header exists only while row 0 does, so it is announced only when the grid gains or loses
  // its first row.
  if ((old == 0) != (rows == 0)) emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
}

void TaskGridModel::SetColCount(int cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
  // A column change resets the whole model, since every row changes shape.
  beginResetModel();
  cols_ = cols;
  for (QStringList& row : cells_) row.resize(cols_);
  endResetModel();
}

QString TaskGridModel::Cell(int col, int row) const {
  if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return {};
  return cells_[row][col];
}

void TaskGridModel::SetCell(int col, int row, const QString& text) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= cols_) return;
  if (cells_[row][col] == text) return;
  cells_[row][col] = text;
  // Changes to row 0 go out as header changes; other rows map to model row row - 1.
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex changed = index(row - 1, col);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
  }
}

QStringList TaskGridModel::Row(int row) const {
  // An out-of-range row gives one empty cell per column.
  if (row < 0 || row >= RowCount()) return QStringList(cols_, QString());
  return cells_[row];
}

void TaskGridModel::SetRow(int row, const QStringList& texts) {
  // Missing texts blank the rest of the row; extra texts are ignored.
  for (int col = 0; col < cols_; ++col) SetCell(col, row, col < texts.size() ? texts[col] : QString());
}

void TaskGridModel::RowChanged(int row, const QList<int>& roles) {
  if (row < 1 || row >= RowCount() || cols_ == 0) return;
  emit dataChanged(index(row - 1, 0), index(row - 1, cols_ - 1), roles);
}

void TaskGridModel::SetRow(int row, const QStringList& texts, const TaskRowValues& values) {
  SetRow(row, texts);
  // The header row has no extras.
  if (row < 1 || row >= RowCount()) return;
  RowExtras& extras = extras_[row];
  // sameStep means the same task in the same shown state; when progress also matches, no signal is
  // sent. On a new step the old speed and time left no longer apply and are cleared, unless
  // already empty.
  const bool sameStep = extras.values.task == values.task && extras.values.state == values.state;
  if (sameStep && extras.values.progress == values.progress) return;
  extras.values = values;
  QList<int> roles{ProgressRole, StateRole, TaskRole};
  if (!sameStep && !(extras.speed.isEmpty() && extras.timeLeft.isEmpty())) {
    extras.speed.clear();
    extras.timeLeft.clear();
    roles << SpeedRole << TimeLeftRole;
  }
  RowChanged(row, roles);
}

// Values of the same task and state keep the speed and time left; otherwise they are cleared with
// the rest.
void TaskGridModel::ClearRow(int row) { SetRow(row, {}, TaskRowValues{}); }

TaskRowValues TaskGridModel::Values(int row) const {
  if (row < 1 || row >= RowCount()) return {};
  return extras_[row].values;
}

void TaskGridModel::SetRate(int row, const QString& speed, const QString& timeLeft) {
  if (row < 1 || row >= RowCount()) return;
  RowExtras& extras = extras_[row];
  if (extras.speed == speed && extras.timeLeft == timeLeft) return;
  extras.speed = speed;
  extras.timeLeft = timeLeft;
  RowChanged(row, {SpeedRole, TimeLeftRole});
}

int TaskGridModel::rowCount(const QModelIndex& parent) const {
  // The header row is not a model row, so the model has one row fewer than the grid; child indexes
  // have none.
  return parent.isValid() ? 0 : std::max(RowCount() - 1, 0);
}

int TaskGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant TaskGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  if (row >= RowCount()) return {};
  const RowExtras& extras = extras_[row];
  switch (role) {
    case Qt::DisplayRole:
      return Cell(index.column(), row);
    case ProgressRole:
      return extras.values.progress;
    case StateRole:
      return extras.values.state;
    case TaskRole:
      // A null task gives an invalid QVariant rather than a null pointer.
      return extras.values.task ? QVariant::fromValue(extras.values.task) : QVariant();
    case SpeedRole:
      return extras.speed;
    case TimeLeftRole:
      return extras.timeLeft;
    default:
      return {};
  }
}

QVariant TaskGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return Cell(section, 0);
  // Vertical headers number the data rows from 1, matching grid rows.
  return section + 1;
}

}  // namespace tollimar
