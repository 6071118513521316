#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace tollimar {

// The task grid: a table of text cells with one fixed header row (row 0)
// and data rows numbered from 1, addressed like a string grid (column,
// row). As a Qt table model it shows the data rows as its rows and row 0 as
// the horizontal header, so a window can display it without copying.
// User-interface thread only.
class TaskGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TaskGridModel(QObject* parent = nullptr);

  // Row count including the header row, as a string grid counts.
  int RowCount() const { return static_cast<int>(cells_.size()); }
  int ColCount() const { return cols_; }
  void SetRowCount(int rows);
  void SetColCount(int cols);

  // Empty text outside the grid; writes outside the grid are ignored.
  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  QStringList Row(int row) const;
  void SetRow(int row, const QStringList& texts);  // missing cells become empty
  void ClearRow(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QList<QStringList> cells_;  // every row holds exactly cols_ texts
  int cols_ = 0;
};

}  // namespace tollimar
