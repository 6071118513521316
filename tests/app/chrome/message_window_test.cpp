/*
 * Drives the message window through its buttons, its title-bar close button and the Escape key,
 * and checks the result codes, captions, size, wrapping and button placement. Data-driven rows
 * pick a button set by its integer code. Captions and ButtonCaptioned read the window's buttons,
 * and Answer turns a row's answer into a click or a key press. GeometryIn maps a child into window
 * coordinates so layout can be compared with the window's own rect. The ShowMessageWindow case
 * answers from a zero-delay timer because that call blocks in its own modal loop.
 */
#include "app/chrome/message_window.h"
#include "app/chrome/picture_button.h"
#include "app/chrome/window_opacity.h"
#include "support/window_tests.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tollimar::chrome;

namespace {

// How the user answers a message window in a test row.
const QString kCloseButton = QStringLiteral("<close>");
// Both markers are in angle brackets, so they differ from every caption the rows use, such as "OK"
// or "Cancel", which Answer looks up by text.
const QString kEscape = QStringLiteral("<escape>");

// Collects captions in the order buttons() yields them, and the rows list the expected captions in
// that same order.
QStringList Captions(const TFormMsg& window) {
  QStringList captions;
  for (const PictureButton* button : window.buttons()) captions << button->text();
  return captions;
}

// Returns the first button whose text matches exactly, or nullptr; Answer treats nullptr as a row
// naming a button the window lacks.
PictureButton* ButtonCaptioned(const TFormMsg& window, const QString& caption) {
  for (PictureButton* button : window.buttons())
    if (button->text() == caption) return button;
  return nullptr;
}

// Answers an open message window as the row says; returns false when the
// row names a button the window does not have.
bool Answer(TFormMsg& window, const QString& answer) {
  if (answer == kCloseButton) {
    // Clicks the real title-bar close button, so the same path a user takes produces the result
    // code.
    QTest::mouseClick(window.titleBar()->closeButton(), Qt::LeftButton);
  } else if (answer == kEscape) {
    QTest::keyClick(&window, Qt::Key_Escape);
  } else {
    PictureButton* button = ButtonCaptioned(window, answer);
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  return true;
}

// mapTo walks up from the child to the window, so a widget nested inside another still gives a
// rect comparable with window.rect(); a label at (16,12) inside a panel at (0,30) gives a rect
// starting at (16,42).
QRect GeometryIn(const QWidget* child, const QWidget* window) {
  return QRect(child->mapTo(window, QPoint(0, 0)), child->size());
}

}  // namespace

// Qt's test runner calls each _data slot before its twin and runs the twin once per row, and
// QFETCH reads the columns by name.
class MessageWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void results_data();
  void results();
  void showMessageWindowReturnsCloseAsZeroAndFadesTheOwner();
  void sizes_data();
  void sizes();
  void textWiderThanTheScreenWraps();
  void buttonRow_data();
  void buttonRow();
};

// The buttons column is the integer form passed to MessageButtons::fromInt, and result is the code
// carried by QDialog::finished; in these rows closing by the title bar or by Escape yields 0
// whatever buttons are shown.
void MessageWindowTest::results_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<QStringList>("captions");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("result");
  const QStringList ok{QStringLiteral("OK")};
  const QStringList yes_no{QStringLiteral("Yes"), QStringLiteral("No")};
  const QStringList ok_cancel{QStringLiteral("OK"), QStringLiteral("Cancel")};
  const QStringList yes_no_cancel{QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")};
  QTest::newRow("4 OK") << 4 << ok << "OK" << 1;
  QTest::newRow("4 close") << 4 << ok << kCloseButton << 0;
  QTest::newRow("3 Yes") << 3 << yes_no << "Yes" << 6;
  QTest::newRow("3 No") << 3 << yes_no << "No" << 7;
  QTest::newRow("3 escape") << 3 << yes_no << kEscape << 0;
  QTest::newRow("12 OK") << 12 << ok_cancel << "OK" << 1;
  QTest::newRow("12 Cancel") << 12 << ok_cancel << "Cancel" << 2;
  QTest::newRow("11 Yes") << 11 << yes_no_cancel << "Yes" << 6;
  QTest::newRow("11 No") << 11 << yes_no_cancel << "No" << 7;
  QTest::newRow("11 Cancel") << 11 << yes_no_cancel << "Cancel" << 2;
  QTest::newRow("11 close") << 11 << yes_no_cancel << kCloseButton << 0;
  // A button set of 0 still shows one OK button, which answers 1.
  QTest::newRow("empty set shows OK") << 0 << ok << "OK" << 1;
}

// The spy is attached before open(), so the single finished emission is caught. open() returns at
// once, unlike exec(), so the test can answer from the same thread.
void MessageWindowTest::results() {
  QFETCH(int, buttons);
  QFETCH(QStringList, captions);
  QFETCH(QString, answer);
  QFETCH(int, result);

  TFormMsg window(QStringLiteral("Question?"), MessageButtons::fromInt(buttons));
  QCOMPARE(Captions(window), captions);
  QSignalSpy finished(&window, &QDialog::finished);
  window.open();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QVERIFY(Answer(window, answer));
  QCOMPARE(finished.count(), 1);
  // The first emission's first argument is the result code.
  QCOMPARE(finished.first().first().toInt(), result);
  QVERIFY(!window.isVisible());
}

// ShowMessageWindow blocks until it is answered, so the answer is queued as a zero-delay timer
// that fires inside the modal loop and finds the window as the active modal widget.
void MessageWindowTest::showMessageWindowReturnsCloseAsZeroAndFadesTheOwner() {
  QWidget owner;
  // With fading on inactivity turned off for the owner, the lowered opacity measured later is tied
  // to the open message window.
  SetFadesWhenInactive(&owner, false);
  owner.show();
  QVERIFY(QTest::qWaitForWindowExposed(&owner));

  // -1 marks values the timer never recorded, so a timer that found no modal window cannot pass
  // the comparisons by accident.
  double owner_opacity_while_open = -1;
  double own_opacity = -1;
  bool answered = false;
  QTimer::singleShot(0, this, [&] {
    auto* window = qobject_cast<TFormMsg*>(QApplication::activeModalWidget());
    // If no message window is active yet, nothing is recorded and answered stays false, which the
    // check after the call reports.
    if (!window) return;
    owner_opacity_while_open = owner.windowOpacity();
    own_opacity = window->windowOpacity();
    answered = Answer(*window, kCloseButton);
  });
  // The text uses a bare CR as its line separator, like the program's other messages.
  const int result = ShowMessageWindow(QStringLiteral("A task is in progress. \rAre you sure to close the application?"),
                                       MessageKind::Confirmation, kButtonsYesNoCancel, &owner);
  QVERIFY(answered);
  QCOMPARE(result, kMessageClosed);
  // The owner is at kInactiveOpacity while the message is open and back at 1.0 once it closes, so
  // the fade is undone when the message ends.
  QCOMPARE(owner_opacity_while_open, kInactiveOpacity);
  QCOMPARE(own_opacity, 1.0);  // the message window itself never fades
  QCOMPARE(owner.windowOpacity(), 1.0);
}

// lines is how many label lines the text should give, checked as one more than the label's newline
// count.
void MessageWindowTest::sizes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("lines");
  QTest::newRow("short text: the least width") << "OK?" << 1;
  QTest::newRow("long line: label plus margins")
      << QString(QStringLiteral("Before you proceed the update process, it is required to completely close the program"))
      << 1;
  // Three CR-separated parts make three lines, while the next row shows that CR LF counts as a
  // single break.
  QTest::newRow("lines split at CR") << "Current Version: 3.11\rRelease Date: November 30, 2008\rmore" << 3;
  QTest::newRow("lines split at CR LF") << "one\r\ntwo" << 2;
}

void MessageWindowTest::sizes() {
  QFETCH(QString, text);
  QFETCH(int, lines);
  TFormMsg window(text, kButtonsYesNo);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  const QLabel* label = window.label();
  const QRect text_area = GeometryIn(label, &window);
  QCOMPARE(label->text().count(QLatin1Char('\n')) + 1, lines);
  // The width is the label plus equal margins on both sides, but never less than kMinWidth; a
  // label starting at x 20 and 300 wide gives max(kMinWidth, 340).
  QCOMPARE(window.width(), qMax(TFormMsg::kMinWidth, 2 * text_area.left() + text_area.width()));
  QCOMPARE(text_area.left(), TFormMsg::kLabelLeft);
  // The height is the label plus kLabelTop above and below it plus the fixed frame height.
  QCOMPARE(window.height(), text_area.height() + 2 * TFormMsg::kLabelTop + window.FixedFrameHeight());
  // The label shows every line in full, and nothing overlaps it.
  QVERIFY(text_area.height() >= lines * label->fontMetrics().height());
  QVERIFY(window.rect().contains(text_area));
  for (const PictureButton* button : window.buttons()) {
    const QRect area = GeometryIn(button, &window);
    QVERIFY(window.rect().contains(area));
    // bottom() is the label's last pixel row, so each button starts at least kLabelTop below it.
    QVERIFY(area.top() >= text_area.bottom() + TFormMsg::kLabelTop);
  }
  // Centred on the screen.
  const QRect screen = window.screen()->availableGeometry();
  // One pixel of slack allows for rounding when halving odd widths or heights.
  QVERIFY(qAbs(window.geometry().center().x() - screen.center().x()) <= 1);
  QVERIFY(qAbs(window.geometry().center().y() - screen.center().y()) <= 1);
}

// A 400-character run with no spaces cannot break, yet the window must stay narrower than the
// screen. The trailing words give the label a place to wrap, and together with the CR line the
// label needs at least three text lines.
void MessageWindowTest::textWiderThanTheScreenWraps() {
  const QString path = QStringLiteral("/home/someone/Videos/") + QString(400, QLatin1Char('x')) +
                       QStringLiteral(" and more words so that it can wrap somewhere");
  TFormMsg window(path + QStringLiteral("\rVideo File Not Exists!"), kButtonsOk);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QRect screen = window.screen()->availableGeometry();
  QVERIFY(window.width() < screen.width());
  QVERIFY(window.rect().contains(GeometryIn(window.label(), &window)));
  QVERIFY(window.label()->height() >= 3 * window.label()->fontMetrics().height());
}

// Code 4 gives one button, 3 and 12 give two, and 11 gives three, matching the captions results
// expects for the same codes.
void MessageWindowTest::buttonRow_data() {
  QTest::addColumn<int>("buttons");
  QTest::newRow("one") << 4;
  QTest::newRow("two") << 3;
  QTest::newRow("two, OK and Cancel") << 12;
  QTest::newRow("three") << 11;
}

void MessageWindowTest::buttonRow() {
  QFETCH(int, buttons);
  TFormMsg window(QStringLiteral("Are You Sure To Shred The File(Unrecoverable)?"), MessageButtons::fromInt(buttons));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QList<QRect> areas;
  for (const PictureButton* button : window.buttons()) areas << GeometryIn(button, &window);
  // Integer half of the width, against which the button positions are checked.
  const int centre = window.width() / 2;
  switch (areas.size()) {
    case 1:  // centred
      QVERIFY(qAbs(areas[0].center().x() - centre) <= 1);
      break;
    case 2:  // the right one starts 10 right of the centre, the left one ends 20 left of it
      QCOMPARE(areas[1].left(), centre + 10);
      // right()+1 is the first column after the left button. With centre 200, the right button
      // starts at x 210 and the left one's last pixel is 189, leaving a 20-pixel gap split evenly
      // around the centre.
      QCOMPARE(areas[0].right() + 1, areas[1].left() - 20);
      break;
    case 3:  // No centred, Yes ends 20 left of it, Cancel starts 20 right of it
      QVERIFY(qAbs(areas[1].center().x() - centre) <= 1);
      // With three buttons, the middle one is centred and each neighbour sits exactly 20 pixels
      // from it, measured from right()+1.
      QCOMPARE(areas[0].right() + 1, areas[1].left() - 20);
      QCOMPARE(areas[2].left(), areas[1].right() + 1 + 20);
      break;
    default:
      QFAIL("unexpected button count");
  }
  // Every button shares the first button's top edge, so they form a single row.
  for (const QRect& area : areas) QCOMPARE(area.top(), areas[0].top());
}

TOLLIMAR_WINDOW_TEST(MessageWindowTest)
#include "message_window_test.moc"
