#include "app/task_progress_delegate.h"

#include "app/chrome/palette.h"
#include "tasks/task_grid_model.h"

#include <QPainter>

namespace tollimar {

QRect TaskProgressDelegate::BarRect(const QRect& cell, int percent) {
  if (percent < 0) return {};
  const QRect inner = cell.adjusted(2, 2, -2, -2);
  const int width = inner.width() * qMin(percent, 100) / 100;
  return {inner.left(), inner.top(), width, inner.height()};
}

void TaskProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  const QVariant progress = index.data(TaskGridModel::ProgressRole);
  const int percent = progress.isValid() ? progress.toInt() : -1;
  if (percent >= 0) {
    painter->save();
    painter->setPen(QColor(chrome::palette::kFrame));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->fillRect(BarRect(option.rect, percent), QColor(chrome::palette::kProgress));
    painter->restore();
  }
  QStyleOptionViewItem text_option(option);
  text_option.displayAlignment = Qt::AlignCenter;
  QStyledItemDelegate::paint(painter, text_option, index);
}

}  // namespace tollimar
