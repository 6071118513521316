#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QAbstractButton;
class QScrollBar;

namespace tollimar {

// One of the main window's own scroll bars (`pVScroll`, `pHScroll`): an
// arrow at each end, the track between them with a thumb, driving the
// grid's scroll bar, which the grid itself does not show.
// - An arrow scrolls one line per click and, held down, one more every
//   100 ms until it is released.
// - A click on the track before or after the thumb scrolls one page.
// - Dragging the thumb moves it within the track, keeping the point where
//   it was grabbed under the cursor, and scrolls the grid to match.
// - Whenever the grid scrolls, the thumb is placed again.
class CustomScrollBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kThickness = 13;
  static constexpr int kThumbLength = 26;
  static constexpr int kRepeatMs = 100;

  CustomScrollBar(Qt::Orientation orientation, QScrollBar* driven, QWidget* parent = nullptr);

  Qt::Orientation orientation() const { return orientation_; }
  QAbstractButton* arrowBefore() const { return arrow_before_; }  // up or left
  QAbstractButton* arrowAfter() const { return arrow_after_; }    // down or right
  QWidget* pageBefore() const { return page_before_; }
  QWidget* thumb() const { return thumb_; }
  QWidget* pageAfter() const { return page_after_; }

  // Offset of the thumb in the track, and the track's length.
  int ThumbPosition() const;
  int TrackLength() const;

  // Places the thumb from the grid's scroll position and sizes the track
  // parts around it.
  void PlaceThumb();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Repeat { None, Forward, Back };

  void Step(Repeat direction);
  void StartRepeat(Repeat direction);
  void StopRepeat();
  void LayOutParts(int thumb_offset);
  int Along(const QPoint& point) const;
  bool ThumbEvent(QEvent* event);

  Qt::Orientation orientation_;
  QPointer<QScrollBar> driven_;
  QAbstractButton* arrow_before_;
  QAbstractButton* arrow_after_;
  QWidget* page_before_;
  QWidget* thumb_;
  QWidget* page_after_;
  QTimer repeat_timer_;
  Repeat repeating_ = Repeat::None;  // the direction the held arrow moves
  bool dragging_ = false;
  int grab_ = 0;  // cursor position along the track minus the thumb's offset at the press
};

}  // namespace tollimar
