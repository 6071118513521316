/*
 * Paints the task grid's progress column in three layers. First comes the style's normal item
 * background and selection, with the text removed. Then, when the model's progress role holds a
 * value, a frame and a filled bar are drawn. Last, the text is drawn centred and elided on top.
 * BarRect holds the bar's geometry and is static, so it can be computed apart from painting.
 */
#include "app/task_progress_delegate.h"

#include "app/chrome/palette.h"
#include "tasks/task_grid_model.h"

#include <QApplication>
#include <QPainter>

namespace tollimar {

QRect TaskProgressDelegate::BarRect(const QRect& cell, int percent) {
  if (percent < 0) return {};
  const QRect inner = cell.adjusted(2, 2, -2, -2);
  // A 139x16 cell gives a 135x12 inner rect; at 50 the bar is 135*50/100 = 67 pixels wide. Values
  // over 100 are capped at the full inner width.
  const int width = inner.width() * qMin(percent, 100) / 100;
  return {inner.left(), inner.top(), width, inner.height()};
}

void TaskProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyleOptionViewItem cell(option);
  initStyleOption(&cell, index);
  const QString text = cell.text;
  // Background and selection first, then the bar, then the text over both,
  // so a selected row still shows its progress.
  cell.text.clear();
  const QWidget* view = option.widget;
  QStyle* style = view ? view->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);

  const QVariant progress = index.data(TaskGridModel::ProgressRole);
  // A missing progress value becomes -1, which draws no frame and no bar.
  const int percent = progress.isValid() ? progress.toInt() : -1;
  painter->save();
  if (percent >= 0) {
    painter->setPen(QColor(chrome::palette::kFrame));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->fillRect(BarRect(option.rect, percent), QColor(chrome::palette::kProgress));
  }
  const bool selected = option.state & QStyle::State_Selected;
  // The text colour follows the selection state, so the text stays readable over the highlight.
  painter->setPen(cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(cell.font);
  const QRect area = option.rect.adjusted(3, 0, -3, 0);
  painter->drawText(area, Qt::AlignCenter, cell.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
  // Restoring puts back the pen, brush and font that were saved before the frame was drawn.
  painter->restore();
}

}  // namespace tollimar
