#pragma once

#include "tasks/task_item.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMetaType>
#include <QStringList>

namespace tollimar {

// What a window needs of a task's row besides its texts, so it can draw a
// progress bar or act on the task without parsing cells.
struct TaskRowValues {
  int progress = -1;   // percent 0..100 where the progress cell shows one, else -1
  int state = -1;      // the shown state code (100 for every finished task); -1 for a blank row
  TaskPtr task;        // the task of the row; none for a blank row
};

// The task grid: a table of text cells with one fixed header row (row 0)
// and data rows numbered from 1, addressed like a string grid (column,
// row). As a Qt table model it shows the data rows as its rows and row 0 as
// the horizontal header, so a window can display it without copying. Every
// cell of a data row also answers the roles below with its row's values.
// User-interface thread only.
class TaskGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Role {
    ProgressRole = Qt::UserRole + 1,  // int, TaskRowValues::progress
    StateRole,                        // int, TaskRowValues::state
    TaskRole,                         // TaskPtr
    SpeedRole,                        // QString, "1.50 MB/s"; empty when unknown
    TimeLeftRole,                     // QString, "02:03"; empty when unknown
  };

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
  // Texts and values at once. The row's speed and time left stay while the
  // row shows the same task in the same state, and are cleared otherwise.
  void SetRow(int row, const QStringList& texts, const TaskRowValues& values);
  void ClearRow(int row);  // texts, values, speed and time left

  TaskRowValues Values(int row) const;
  // The speed and time left of the task in `row` (the engine measures them).
  void SetRate(int row, const QString& speed, const QString& timeLeft);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct RowExtras {
    TaskRowValues values;
    QString speed;
    QString timeLeft;
  };
  void RowChanged(int row, const QList<int>& roles);

  QList<QStringList> cells_;  // every row holds exactly cols_ texts
  QList<RowExtras> extras_;   // one per row of cells_
  int cols_ = 0;
};

}  // namespace tollimar

Q_DECLARE_METATYPE(tollimar::TaskPtr)
