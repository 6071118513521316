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
  if (newData > oldData) beginInsertRows(QModelIndex(), oldData, newData - 1);
  if (newData < oldData) beginRemoveRows(QModelIndex(), newData, oldData - 1);
  if (rows > old) {
    for (int i = old; i < rows; ++i) cells_.append(QStringList(cols_, QString()));
  } else {
    cells_.resize(rows);
  }
  if (newData > oldData) endInsertRows();
  if (newData < oldData) endRemoveRows();
  if ((old == 0) != (rows == 0)) emit headerDataChanged(Qt::Horizontal, 0, std::max(cols_ - 1, 0));
}

void TaskGridModel::SetColCount(int cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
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
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    const QModelIndex changed = index(row - 1, col);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
  }
}

QStringList TaskGridModel::Row(int row) const {
  if (row < 0 || row >= RowCount()) return QStringList(cols_, QString());
  return cells_[row];
}

void TaskGridModel::SetRow(int row, const QStringList& texts) {
  for (int col = 0; col < cols_; ++col) SetCell(col, row, col < texts.size() ? texts[col] : QString());
}

void TaskGridModel::ClearRow(int row) { SetRow(row, {}); }

int TaskGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(RowCount() - 1, 0);
}

int TaskGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant TaskGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return Cell(index.column(), index.row() + 1);
}

QVariant TaskGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return Cell(section, 0);
  return section + 1;
}

}  // namespace tollimar
