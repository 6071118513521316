// The main window's own scroll bars: the thumb arithmetic, and the bar
// driving a grid (arrows with auto-repeat, page clicks, thumb drag).

#include "app/custom_scroll_bar.h"
#include "app/scroll_thumb.h"
#include "support/window_tests.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace tollimar;

class ScrollBarTest : public QObject {
  Q_OBJECT

 private slots:
  void thumbOffset_data();
  void thumbOffset();
  void positionAtThumbOffset_data();
  void positionAtThumbOffset();
  void scalePosition_data();
  void scalePosition();
  void draggedThumbStaysInTheTrack_data();
  void draggedThumbStaysInTheTrack();

  void arrowsStepOneLineAndRepeatWhileHeld();
  void trackClicksScrollOnePage();
  void draggingTheThumbScrollsTheGrid();
  void thumbFollowsTheGrid();

 private:
  // The model is declared before the view, so the view is destroyed first and never outlives the
  // model it shows. The 200 rows give the table's own scroll bar a range of more than 20.
  struct Grid {
    QStandardItemModel model{200, 3};
    QTableView view;
    QScrollBar* bar() { return view.verticalScrollBar(); }
  };
  // Hides the grid's own bar and drives it through a CustomScrollBar sized to a 200-pixel track,
  // which is the same track the arithmetic rows use.
  static void SetUp(Grid& grid, std::unique_ptr<CustomScrollBar>& scroll);
};

void ScrollBarTest::thumbOffset_data() {
  QTest::addColumn<int>("track");
  QTest::addColumn<int>("thumb");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("offset");
  // The free track is track minus thumb, 200 - 26 = 174. The scale position 0..127 maps to 174 *
  // position / 127, truncated. A position of -1, or a thumb that fills or exceeds the track, gives
  // 0.
  QTest::newRow("top") << 200 << 26 << 0 << 0;
  QTest::newRow("bottom: the whole free track") << 200 << 26 << 127 << 174;
  QTest::newRow("middle, whole part") << 200 << 26 << 64 << 87;  // 174 * 64 / 127 = 87.68
  QTest::newRow("one step in") << 200 << 26 << 1 << 1;          // 1.37
  QTest::newRow("cannot scroll (-1) sits at 0") << 200 << 26 << -1 << 0;
  QTest::newRow("long free track, -1 still 0") << 1000 << 26 << -1 << 0;
  QTest::newRow("thumb longer than the track") << 20 << 26 << 127 << 0;
  QTest::newRow("no free track") << 26 << 26 << 100 << 0;
}

void ScrollBarTest::thumbOffset() {
  QFETCH(int, track);
  QFETCH(int, thumb);
  QFETCH(int, position);
  QFETCH(int, offset);
  QCOMPARE(ThumbOffset(track, thumb, position), offset);
}

void ScrollBarTest::positionAtThumbOffset_data() {
  QTest::addColumn<int>("offset");
  QTest::addColumn<int>("track");
  QTest::addColumn<int>("thumb");
  QTest::addColumn<int>("position");
  // This is the inverse mapping, 127 * offset / 174, truncated. So 64 maps forward to 87, but 87
  // maps back to 63: a round trip does not always return the same position.
  QTest::newRow("start") << 0 << 200 << 26 << 0;
  QTest::newRow("end") << 174 << 200 << 26 << 127;
  QTest::newRow("middle, whole part") << 87 << 200 << 26 << 63;  // 87 / 174 * 127 = 63.5
  QTest::newRow("one pixel") << 1 << 200 << 26 << 0;             // 0.73
  // With no free track the divisor would be zero, so the result is fixed at 0.
  QTest::newRow("no free track: no division by zero") << 0 << 26 << 26 << 0;
  QTest::newRow("thumb longer than the track") << 3 << 20 << 26 << 0;
}

void ScrollBarTest::positionAtThumbOffset() {
  QFETCH(int, offset);
  QFETCH(int, track);
  QFETCH(int, thumb);
  QFETCH(int, position);
  QCOMPARE(PositionAtThumbOffset(offset, track, thumb), position);
}

void ScrollBarTest::scalePosition_data() {
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("minimum");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("back");  // ScrollValueAt(position)
  // Values are mapped onto the 0..127 scale and back again; an empty range gives -1. In the row
  // starting at 10, a value of 15 is halfway, so it maps to 63 (127 / 2, truncated) and back to
  // 15.
  QTest::newRow("top") << 0 << 0 << 100 << 0 << 0;
  QTest::newRow("bottom") << 100 << 0 << 100 << 127 << 100;
  QTest::newRow("middle") << 50 << 0 << 100 << 63 << 50;
  QTest::newRow("nothing to scroll") << 0 << 0 << 0 << -1 << 0;
  QTest::newRow("range not from 0") << 15 << 10 << 20 << 63 << 15;
  // 2000000000 * 127 does not fit in an int, so both directions need wider intermediate
  // arithmetic.
  QTest::newRow("huge range without overflow") << 2000000000 << 0 << 2000000000 << 127 << 2000000000;
}

void ScrollBarTest::scalePosition() {
  QFETCH(int, value);
  QFETCH(int, minimum);
  QFETCH(int, maximum);
  QFETCH(int, position);
  QFETCH(int, back);
  QCOMPARE(ScrollScalePosition(value, minimum, maximum), position);
  QCOMPARE(ScrollValueAt(position, minimum, maximum), back);
}

void ScrollBarTest::draggedThumbStaysInTheTrack_data() {
  QTest::addColumn<int>("cursor");
  QTest::addColumn<int>("grab");
  QTest::addColumn<int>("offset");
  // The offset is the cursor position minus the grab point within the thumb (60 - 10 = 50),
  // clamped to 0..174, the free track.
  QTest::newRow("inside") << 60 << 10 << 50;
  QTest::newRow("before the track") << 5 << 10 << 0;
  QTest::newRow("beyond the track") << 400 << 10 << 174;
}

void ScrollBarTest::draggedThumbStaysInTheTrack() {
  QFETCH(int, cursor);
  QFETCH(int, grab);
  QFETCH(int, offset);
  QCOMPARE(DraggedThumbOffset(cursor, grab, 200, 26), offset);
}

void ScrollBarTest::SetUp(Grid& grid, std::unique_ptr<CustomScrollBar>& scroll) {
  grid.view.setModel(&grid.model);
  grid.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid.view.resize(300, 200);
  grid.view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&grid.view));
  QVERIFY(grid.bar()->maximum() > 20);
  scroll = std::make_unique<CustomScrollBar>(Qt::Vertical, grid.bar());
  scroll->resize(CustomScrollBar::kThickness, 226);  // a track of 200
  scroll->show();
  QVERIFY(QTest::qWaitForWindowExposed(scroll.get()));
  QCOMPARE(scroll->TrackLength(), 200);
}

void ScrollBarTest::arrowsStepOneLineAndRepeatWhileHeld() {
  Grid grid;
  std::unique_ptr<CustomScrollBar> scroll;
  SetUp(grid, scroll);
  QTest::mouseClick(scroll->arrowAfter(), Qt::LeftButton);
  // One arrow click moves the grid exactly one step.
  QCOMPARE(grid.bar()->value(), 1);
  QTest::mouseClick(scroll->arrowBefore(), Qt::LeftButton);
  QCOMPARE(grid.bar()->value(), 0);

  // Held down, the arrow goes on every 100 ms until released.
  QTest::mousePress(scroll->arrowAfter(), Qt::LeftButton);
  // This polls for up to five seconds until at least four repeats have landed.
  QTRY_VERIFY_WITH_TIMEOUT(grid.bar()->value() >= 4, 5000);
  QTest::mouseRelease(scroll->arrowAfter(), Qt::LeftButton);
  const int released_at = grid.bar()->value();
  // The spy is attached only after the release. If no valueChanged arrives within three repeat
  // intervals, the repeat timer has stopped.
  QSignalSpy moved(grid.bar(), &QScrollBar::valueChanged);
  QVERIFY(!moved.wait(3 * CustomScrollBar::kRepeatMs));
  QCOMPARE(grid.bar()->value(), released_at);
  // The thumb must sit where the released value maps, through the scale position and then the
  // pixel offset.
  QCOMPARE(scroll->ThumbPosition(),
           ThumbOffset(200, CustomScrollBar::kThumbLength,
                       ScrollScalePosition(released_at, 0, grid.bar()->maximum())));
}

void ScrollBarTest::trackClicksScrollOnePage() {
  Grid grid;
  std::unique_ptr<CustomScrollBar> scroll;
  SetUp(grid, scroll);
  const int page = grid.bar()->pageStep();
  QTest::mouseClick(scroll->pageAfter(), Qt::LeftButton, {}, QPoint(5, 5));
  // Starting from 0, one click below the thumb moves the value by exactly one pageStep.
  QCOMPARE(grid.bar()->value(), page);
  QVERIFY(scroll->ThumbPosition() > 0);
  QTest::mouseClick(scroll->pageBefore(), Qt::LeftButton, {}, QPoint(5, 1));
  QCOMPARE(grid.bar()->value(), 0);
  QCOMPARE(scroll->ThumbPosition(), 0);
}

void ScrollBarTest::draggingTheThumbScrollsTheGrid() {
  Grid grid;
  std::unique_ptr<CustomScrollBar> scroll;
  SetUp(grid, scroll);
  QWidget* thumb = scroll->thumb();
  // Grabbed 10 pixels into the thumb and moved 87 pixels down.
  QTest::mousePress(thumb, Qt::LeftButton, {}, QPoint(5, 10));
  QTest::mouseMove(thumb, QPoint(5, 97));
  QCOMPARE(scroll->ThumbPosition(), 87);
  QCOMPARE(grid.bar()->value(), ScrollValueAt(63, 0, grid.bar()->maximum()));
  // Far past the end: the thumb stops at the end of the track.
  QTest::mouseMove(thumb, QPoint(5, 500));
  // The cursor offset is 500 - 10 = 490, which clamps to the free track of 174, so the value
  // reaches the maximum.
  QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(5, 500));
  QCOMPARE(grid.bar()->value(), grid.bar()->maximum());
  QCOMPARE(scroll->ThumbPosition(), 200 - CustomScrollBar::kThumbLength);
}

void ScrollBarTest::thumbFollowsTheGrid() {
  Grid grid;
  std::unique_ptr<CustomScrollBar> scroll;
  SetUp(grid, scroll);
  // Scrolling the view itself must move the custom thumb with it.
  grid.view.scrollToBottom();
  QCOMPARE(scroll->ThumbPosition(), 200 - CustomScrollBar::kThumbLength);
  grid.model.removeRows(5, 195);  // nothing left to scroll: -1 places it at 0
  // This waits until the view has shrunk its bar's range to 0 after the rows are removed.
  QTRY_COMPARE(grid.bar()->maximum(), 0);
  QCOMPARE(scroll->ThumbPosition(), 0);
}

TOLLIMAR_WINDOW_TEST(ScrollBarTest)
#include "scroll_bar_test.moc"
