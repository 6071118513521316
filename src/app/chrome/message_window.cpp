/*
 * Shows the modal message window. TFormMsg puts the text into a plain-text label and adds the
 * requested buttons in Yes, No, OK, Cancel order; each button ends the dialog with its result
 * code. LayOut then sizes the label, body and window from fixed margins and centres the window on
 * its screen, using MessageButtonLefts to place the button row. ShowMessageWindow keeps the owner
 * faded for as long as exec runs and returns exec's result.
 */
#include "app/chrome/message_window.h"

#include "app/chrome/picture_button.h"
#include "app/chrome/window_opacity.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tollimar::chrome {
namespace {

constexpr int kButtonGap = 20;
constexpr int kButtonMinWidth = 80;
constexpr int kButtonPadding = 14;
constexpr double kMaxScreenShare = 0.8;  // widest text, as a share of the screen

QString WithNewlines(QString text) {
  // "\r\n" is replaced first so it becomes a single break; doing "\r" first would leave two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QRect AvailableScreenArea(const QWidget* near) {
  QScreen* screen = near ? near->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  // With no screen at all, a 1024 by 768 area is assumed.
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

QList<int> MessageButtonLefts(int count, int width, int centre) {
  // Buttons 20 pixels apart, the row centred: for two buttons the right one
  // starts 10 pixels right of the centre, for three the middle one is centred.
  QList<int> lefts;
  if (count <= 0) return lefts;
  // Example: three buttons 80 wide centred on 180 give row 280, first 40, lefts 40, 140 and 240;
  // the middle one spans 140 to 220. An odd row width rounds the first left edge towards the
  // right.
  const int row = count * width + (count - 1) * kButtonGap;
  const int first = centre - row / 2;
  for (int i = 0; i < count; ++i) lefts.append(first + i * (width + kButtonGap));
  return lefts;
}

TFormMsg::TFormMsg(const QString& text, MessageButtons buttons, QWidget* parent)
    : FramelessDialog(QStringLiteral("Tollimar"), /*fades_when_inactive=*/false, parent),
      label_(new QLabel(body())) {
  setObjectName(QStringLiteral("TFormMsg"));
  setModal(true);
  label_->setObjectName(QStringLiteral("Label_Msg"));
  label_->setTextFormat(Qt::PlainText);  // file names and page titles are never markup
  label_->setText(WithNewlines(text));

  // An empty set falls back to OK, so the window always has a button.
  if (buttons == MessageButtons()) buttons = kButtonsOk;
  if (buttons & MessageButton::Yes) AddButton(QStringLiteral("Yes"), kMessageYes);
  if (buttons & MessageButton::No) AddButton(QStringLiteral("No"), kMessageNo);
  if (buttons & MessageButton::Ok) AddButton(QStringLiteral("OK"), kMessageOk);
  if (buttons & MessageButton::Cancel)
    AddButton(QStringLiteral("Cancel"), kMessageCancel);
  LayOut();
}

void TFormMsg::AddButton(const QString& caption, int result) {
  auto* widget = new PictureButton(QStringLiteral("button_face"), caption, QString(),
                                   PictureButton::Look::CaptionOnPicture, body());
  widget->setObjectName(QStringLiteral("btn") + caption);
  widget->setFocusPolicy(Qt::StrongFocus);
  // done(result) ends exec() with this button's code; the title's close button or Escape reject
  // with 0.
  connect(widget, &QAbstractButton::clicked, this, [this, result] { done(result); });
  buttons_.append(widget);
}

int TFormMsg::FixedFrameHeight() const {
  // The 2 counts the one-pixel frame above and below.
  return TitleBar::kHeight + 2 + kButtonHeight + kButtonBottomMargin;
}

void TFormMsg::LayOut() {
  // Polishing first applies the style sheet's fonts, so the label's measured size is the size it
  // will be shown at.
  ensurePolished();
  label_->ensurePolished();
  const QRect screen = AvailableScreenArea(parentWidget());
  // Example: a 1920-pixel-wide screen gives 1536 − 56 = 1480 pixels for the text.
  const int widest_text = static_cast<int>(screen.width() * kMaxScreenShare) - 2 * kLabelLeft;
  label_->setWordWrap(false);
  label_->adjustSize();
  // The label wraps only when its single-line width is over the limit; its height then comes from
  // heightForWidth.
  if (label_->width() > widest_text) {
    label_->setWordWrap(true);
    label_->resize(widest_text, label_->heightForWidth(widest_text));
  }
  // The body starts one pixel in (the frame): margins count from the window's edge.
  label_->move(kLabelLeft - 1, kLabelTop);

  // Example: a 200-pixel label gives 256, which is raised to the 360 minimum.
  const int width = qMax(kMinWidth, 2 * kLabelLeft + label_->width());
  const int body_height = label_->height() + 2 * kLabelTop + kButtonHeight + kButtonBottomMargin;
  // The body is two pixels narrower than the window, leaving room for the frame on both sides.
  body()->setFixedSize(width - 2, body_height);
  setFixedSize(width, label_->height() + 2 * kLabelTop + FixedFrameHeight());

  int button_width = kButtonMinWidth;
  for (PictureButton* button : buttons_)
    button_width = qMax(button_width, button->sizeHint().width() + kButtonPadding);
  // The centre is taken one pixel left because body coordinates start inside the frame.
  const QList<int> lefts = MessageButtonLefts(buttons_.size(), button_width, width / 2 - 1);
  const int top = body_height - kButtonBottomMargin - kButtonHeight;
  for (int i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setGeometry(lefts[i], top, button_width, kButtonHeight);
  if (!buttons_.isEmpty()) buttons_.first()->setFocus();

  // height() already holds the fixed height just set, so the window is centred on the available
  // screen area.
  move(screen.center() - QPoint(width / 2, height() / 2));
}

int ShowMessageWindow(const QString& text, MessageKind kind, MessageButtons buttons, QWidget* owner) {
  Q_UNUSED(kind);
  if (!owner) owner = QApplication::activeWindow();
  // The fade lives on the stack until this function returns, which keeps the owner faded for the
  // whole modal run.
  const ModalFade fade(owner);
  TFormMsg window(text, buttons, owner);
  return window.exec();
}

}  // namespace tollimar::chrome
