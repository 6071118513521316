#pragma once

#include <QWidget>

class QLabel;

namespace tollimar {

class CustomScrollBar;
class TaskGridView;

// The task grid with the window's own scroll bars beside and beneath it and
// the small square `Label_VH` in the corner between them.
//
// The square shows "+" at first, and the bars are shown. A click toggles
// its text between "+" and empty. With "+", pointing at it colours it
// orange (white again on leaving). With empty text the bars are hidden and
// the grid fills the area; pointing at the square shows them and shrinks
// the grid, and they hide again once the mouse has left both the square
// and the bars (so the bars can be used while they are shown).
class TaskGridArea : public QWidget {
  Q_OBJECT

 public:
  static constexpr char kPinnedText[] = "+";

  TaskGridArea(TaskGridView* grid, QWidget* parent = nullptr);

  TaskGridView* grid() const { return grid_; }
  CustomScrollBar* verticalBar() const { return vertical_; }
  CustomScrollBar* horizontalBar() const { return horizontal_; }
  QLabel* cornerSquare() const { return corner_; }
  bool BarsShown() const { return bars_shown_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool Pinned() const;
  void SetBarsShown(bool shown);
  void SetLit(bool lit);
  void PointerEntered(bool on_square);
  void PointerLeft();
  void LayOut();

  TaskGridView* grid_;
  CustomScrollBar* vertical_;
  CustomScrollBar* horizontal_;
  QLabel* corner_;
  bool bars_shown_ = true;
  bool pointer_inside_ = false;  // over the square or a shown bar
};

}  // namespace tollimar
