#pragma once

#include <QStyledItemDelegate>

namespace tollimar {

// Draws the progress cell of the task grid: a bar as long as the row's
// progress value (the model's progress role, 0..100) behind the cell's
// text. Cells without a progress value show their text alone.
class TaskProgressDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The bar's part of `cell` for `percent`; empty for -1 (no value).
  static QRect BarRect(const QRect& cell, int percent);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tollimar
