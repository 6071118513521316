#pragma once

#include <QTableView>

namespace tollimar {

class TaskGridModel;

// The task grid `StringGrid1` over the engine's grid model: black, silver
// text, six columns of 21, 230, 65, 368, 71 and 139 pixels (the user may
// resize them), rows 16 pixels high under one header row, whole rows
// selected in one range, and no scroll bars of its own (the window draws
// them). The progress column shows a bar drawn from the model's progress
// value.
//
// A right click neither moves the current row nor the selection; its
// release asks for the context menu. A left press outside any cell is left
// to the window, which moves itself.
class TaskGridView : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kColumnWidths[] = {21, 230, 65, 368, 71, 139};
  static constexpr int kRowHeight = 16;
  static constexpr int kProgressColumn = 5;

  explicit TaskGridView(TaskGridModel& model, QWidget* parent = nullptr);

  // The selected grid rows (numbered from 1) as first..last; the current
  // row when nothing is selected; 0..0 for an empty grid.
  std::pair<int, int> SelectedRows() const;
  int CurrentRow() const;  // from 1; 0 when there is none
  // Selects grid rows first..last and makes `first` the current row.
  void SelectRows(int first, int last);

 signals:
  void contextMenuWanted(const QPoint& global_position);
  void rowDoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  bool passing_to_window_ = false;  // a left press outside the cells is moving the window
};

}  // namespace tollimar
