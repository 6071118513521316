/*
 * Tests the frameless window chrome: opacity that follows activation and modal dialogs, dragging
 * the window by areas other than buttons, a picture button's highlight, accessible names and tool
 * tips, caption buttons chosen at construction, the system confirmation box and how its answers
 * map, the clamped placement of tool windows, the program's style sheet, and the skin pictures in
 * the resources. HasVisiblePixels scans a pixmap for any pixel that is not fully transparent.
 * Hover sends enter and leave events straight to a widget, so highlighting is tested without
 * moving the real cursor.
 */
#include "app/chrome/frameless_window.h"
#include "app/chrome/picture_button.h"
#include "app/chrome/program_style.h"
#include "app/chrome/skin_picture.h"
#include "app/chrome/system_boxes.h"
#include "app/chrome/tool_window_placement.h"
#include "app/chrome/window_opacity.h"
#include "support/window_tests.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tollimar::chrome;

namespace {

// Stops at the first pixel with alpha above zero; an empty or fully transparent pixmap gives
// false.
bool HasVisiblePixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) return true;
  return false;
}

void Hover(QWidget* widget, bool inside) {
  if (inside) {
    // The enter event is at local (1,1) with the matching global position, and sendEvent delivers
    // it synchronously, so the highlight can be read right after.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &enter);
  } else {
    // A leave event carries no position, so a plain QEvent of type Leave is enough.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
  }
}

}  // namespace

class WindowChromeTest : public QObject {
  Q_OBJECT

 private slots:
  void opacityFollowsActivation();
  void dragging_data();
  void dragging();
  void pictureButtonHighlightAndNames();
  void captionButtonsAsAsked();
  void systemConfirmation_data();
  void systemConfirmation();
  void toolWindowPosition_data();
  void toolWindowPosition();
  void styleSheetHasEveryColour();
  void everyPictureRenders();
};

// With two windows shown, only the active one is at full opacity, the other is at
// kInactiveOpacity, and switching activation swaps them.
void WindowChromeTest::opacityFollowsActivation() {
  FramelessWindow first(QStringLiteral("First"), CaptionButton::Close);
  FramelessWindow second(QStringLiteral("Second"), CaptionButton::Close);
  first.show();
  second.show();
  QVERIFY(QTest::qWaitForWindowExposed(&first));
  QVERIFY(QTest::qWaitForWindowExposed(&second));

  first.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&first));
  QCOMPARE(first.windowOpacity(), 1.0);
  QCOMPARE(second.windowOpacity(), kInactiveOpacity);

  second.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&second));
  QCOMPARE(first.windowOpacity(), kInactiveOpacity);
  QCOMPARE(second.windowOpacity(), 1.0);

  {  // an active window that shows a modal dialog fades until it is gone
    // The fade lasts only while the ModalFade object lives; its destruction at the end of the
    // block restores full opacity, which is checked after the block.
    const ModalFade fade(second.body());
    QCOMPARE(second.windowOpacity(), kInactiveOpacity);
  }
  QCOMPARE(second.windowOpacity(), 1.0);
}

// pressed is an object name looked up with findChild; only the picture button keeps its press
// instead of moving the window.
void WindowChromeTest::dragging_data() {
  QTest::addColumn<QString>("pressed");
  QTest::addColumn<bool>("moves");
  QTest::newRow("background") << "Body" << true;
  QTest::newRow("title label") << "Label_Title" << true;
  QTest::newRow("title band") << "TitleBar" << true;
  QTest::newRow("label in the body") << "Label_Text" << true;
  QTest::newRow("a button keeps its press") << "btnStart" << false;
}

void WindowChromeTest::dragging() {
  QFETCH(QString, pressed);
  QFETCH(bool, moves);
  FramelessWindow window(QStringLiteral("Drag"), CaptionButton::Minimise | CaptionButton::Close);
  window.resize(400, 300);
  auto* label = new QLabel(QStringLiteral("Some text"), window.body());
  label->setObjectName(QStringLiteral("Label_Text"));
  label->setGeometry(20, 20, 120, 20);
  auto* button = new PictureButton(QStringLiteral("start"), QStringLiteral("Start"), QString(),
                                   PictureButton::Look::PictureAboveCaption, window.body());
  button->setObjectName(QStringLiteral("btnStart"));
  button->setGeometry(200, 100, 60, 70);
  // A known start position, so the expected end is that position plus the (30,20) drag.
  window.move(100, 100);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  QWidget* target = window.findChild<QWidget*>(pressed);
  QVERIFY(target);
  const QPoint start = window.pos();
  const QPoint at(5, 5);
  // Press, move and release all go to the same widget in its local coordinates. The window moves
  // by the mouse delta, so from (100,100) it would end at (130,120).
  QTest::mousePress(target, Qt::LeftButton, {}, at);
  QTest::mouseMove(target, at + QPoint(30, 20));
  QTest::mouseRelease(target, Qt::LeftButton, {}, at + QPoint(30, 20));
  QCOMPARE(window.pos(), moves ? start + QPoint(30, 20) : start);
}

// The captioned button takes its accessible name from its caption and the picture-only one from
// its hint. The hint is also the tool tip until SetHintAsToolTip(false) clears the tool tip, while
// the name stays.
void WindowChromeTest::pictureButtonHighlightAndNames() {
  QWidget host;
  PictureButton captioned(QStringLiteral("start"), QStringLiteral("Start"), QStringLiteral("Starts the list"),
                          PictureButton::Look::PictureAboveCaption, &host);
  PictureButton pictured(QStringLiteral("log"), QString(), QStringLiteral("Show Log"),
                         PictureButton::Look::Picture, &host);
  QCOMPARE(captioned.accessibleName(), QStringLiteral("Start"));
  QCOMPARE(pictured.accessibleName(), QStringLiteral("Show Log"));
  QCOMPARE(pictured.toolTip(), QStringLiteral("Show Log"));
  pictured.SetHintAsToolTip(false);
  QVERIFY(pictured.toolTip().isEmpty());
  QCOMPARE(pictured.accessibleName(), QStringLiteral("Show Log"));

  host.show();
  QVERIFY(QTest::qWaitForWindowExposed(&host));
  // hoverChanged fires once per change with the new state: true on enter, then false on leave.
  QSignalSpy hover(&captioned, &PictureButton::hoverChanged);
  Hover(&captioned, true);
  QVERIFY(captioned.IsHighlighted());
  Hover(&captioned, false);
  QVERIFY(!captioned.IsHighlighted());
  QCOMPARE(hover.count(), 2);
  QCOMPARE(hover.at(0).first().toBool(), true);
  QCOMPARE(hover.at(1).first().toBool(), false);

  // Disabling a highlighted button drops the highlight.
  Hover(&captioned, true);
  captioned.setEnabled(false);
  QVERIFY(!captioned.IsHighlighted());

  // A picture-only button still emits clicked once per click.
  QSignalSpy clicked(&pictured, &QAbstractButton::clicked);
  QTest::mouseClick(&pictured, Qt::LeftButton);
  QCOMPARE(clicked.count(), 1);
}

// Only the requested caption buttons exist: maximise was not asked for, so its getter returns
// null. Clicking close hides the window.
void WindowChromeTest::captionButtonsAsAsked() {
  FramelessWindow window(QStringLiteral("Tool"), CaptionButton::Minimise | CaptionButton::Close);
  TitleBar* bar = window.titleBar();
  QVERIFY(bar->minimiseButton());
  QVERIFY(!bar->maximiseButton());
  QVERIFY(bar->closeButton());
  QCOMPARE(bar->minimiseButton()->accessibleName(), QStringLiteral("Minimize"));
  QCOMPARE(bar->closeButton()->accessibleName(), QStringLiteral("Close"));

  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
  QVERIFY(!window.isVisible());
}

// pressed holds a QMessageBox::StandardButton as an int, or -1 for Escape. result is the program's
// own code, so the rows check the mapping, with Escape giving Cancel.
void WindowChromeTest::systemConfirmation_data() {
  QTest::addColumn<int>("pressed");
  QTest::addColumn<int>("result");
  QTest::newRow("Yes") << static_cast<int>(QMessageBox::Yes) << kMessageYes;
  QTest::newRow("Cancel") << static_cast<int>(QMessageBox::Cancel) << kMessageCancel;
  QTest::newRow("Escape gives Cancel") << -1 << kMessageCancel;
}

void WindowChromeTest::systemConfirmation() {
  QFETCH(int, pressed);
  QFETCH(int, result);
  bool answered = false;
  // ShowSystemConfirmation blocks in the box's modal loop, so the answer comes from a zero-delay
  // timer that finds the box as the active modal widget.
  QTimer::singleShot(0, this, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    if (pressed < 0)
      QTest::keyClick(box, Qt::Key_Escape);
    else
      QTest::mouseClick(box->button(static_cast<QMessageBox::StandardButton>(pressed)), Qt::LeftButton);
    answered = true;
  });
  // A null parent shows the box with no owner window.
  const int answer = ShowSystemConfirmation(nullptr, QStringLiteral("Are You Sure To Delete The Task?"),
                                            MessageButton::Yes | MessageButton::Cancel);
  QVERIFY(answered);
  QCOMPARE(answer, result);
}

// The offset is added to both coordinates, then the window is kept on the screen. For example,
// 690+49=739, but 739+300 passes 1000, so x becomes 1000-300=700 while y is 80+49=129.
void WindowChromeTest::toolWindowPosition_data() {
  QTest::addColumn<QPoint>("designed");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QPoint>("expected");
  // Screen 0,0 1000x700; window 300x200.
  QTest::newRow("moved right and down alike") << QPoint(100, 80) << 37 << QPoint(137, 117);
  QTest::newRow("no offset") << QPoint(100, 80) << 0 << QPoint(100, 80);
  QTest::newRow("kept inside on the right") << QPoint(690, 80) << 49 << QPoint(700, 129);
  QTest::newRow("kept inside at the bottom") << QPoint(100, 490) << 49 << QPoint(149, 500);
  // -80+10=-70 and -60+10=-50 are both raised to 0, the screen's top-left corner.
  QTest::newRow("kept inside at the top left") << QPoint(-80, -60) << 10 << QPoint(0, 0);
}

void WindowChromeTest::toolWindowPosition() {
  QFETCH(QPoint, designed);
  QFETCH(int, offset);
  QFETCH(QPoint, expected);
  QCOMPARE(ToolWindowPosition(designed, offset, QSize(300, 200), QRect(0, 0, 1000, 700)), expected);
}

// The sheet must contain this fixed colour, and no "@name" token may be left over. The first
// leftover match is named in the failure message.
void WindowChromeTest::styleSheetHasEveryColour() {
  const QString sheet = ProgramStyleSheet();
  QVERIFY(sheet.contains(QStringLiteral("#c0c0c0")));
  // Every "@name" token is a colour of the palette.
  const QRegularExpressionMatch left = QRegularExpression(QStringLiteral("@[a-z-]+")).match(sheet);
  QVERIFY2(!left.hasMatch(), qPrintable(QStringLiteral("unknown colour ") + left.captured()));
}

// Each SVG under :/skin must have a non-empty size, render something visible at scale 2.0 into a
// pixmap twice that size, and look different when drawn Disabled. Requiring at least ten files
// makes an empty resource folder fail.
void WindowChromeTest::everyPictureRenders() {
  const QStringList files = QDir(QStringLiteral(":/skin")).entryList({QStringLiteral("*.svg")});
  QVERIFY(files.size() >= 10);
  for (const QString& file : files) {
    // chopped(4) drops the ".svg" extension to give the picture name.
    const QString name = file.chopped(4);
    const QSize size = SkinPictureSize(name);
    QVERIFY2(!size.isEmpty(), qPrintable(name));
    const QPixmap normal = SkinPixmap(name, size, 2.0);
    QVERIFY2(HasVisiblePixels(normal), qPrintable(name));
    QCOMPARE(normal.size(), size * 2);
    const QPixmap disabled = SkinPixmap(name, size, 1.0, PictureState::Disabled);
    QVERIFY2(disabled.toImage() != SkinPixmap(name, size, 1.0).toImage(), qPrintable(name));
  }
}

TOLLIMAR_WINDOW_TEST(WindowChromeTest)
#include "window_chrome_test.moc"
