#pragma once

#include "app/chrome/frameless_dialog.h"

#include <QFlags>
#include <QList>
#include <QRect>
#include <QString>

class QLabel;

namespace tollimar::chrome {

class PictureButton;

// The buttons of a message window, as a set: 4 = OK, 3 = Yes and No,
// 12 = OK and Cancel, 11 = Yes, No and Cancel.
enum class MessageButton { Yes = 1, No = 2, Ok = 4, Cancel = 8 };
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

inline constexpr MessageButtons kButtonsOk = MessageButton::Ok;
inline constexpr MessageButtons kButtonsYesNo = MessageButton::Yes | MessageButton::No;
inline constexpr MessageButtons kButtonsOkCancel = MessageButton::Ok | MessageButton::Cancel;
inline constexpr MessageButtons kButtonsYesNoCancel =
    MessageButton::Yes | MessageButton::No | MessageButton::Cancel;

// What the message window returns: the button pressed, or 0 when it was
// closed with its own close button (or Escape).
inline constexpr int kMessageClosed = 0;
inline constexpr int kMessageOk = 1;
inline constexpr int kMessageCancel = 2;
inline constexpr int kMessageYes = 6;
inline constexpr int kMessageNo = 7;

// Accepted for the callers' sake; the window shows no icon either way.
enum class MessageKind { Information, Confirmation };

// The program's own modal message window. The text (line breaks as "\r",
// "\r\n" or "\n") sits in a label sized to it; the window is as wide as the
// label plus its margins on both sides, at least 360 pixels, and as tall as
// the label plus its margins above and below plus the title band and the
// button row. A text too wide for the screen wraps instead of running off it.
class TFormMsg : public FramelessDialog {
  Q_OBJECT

 public:
  static constexpr int kLabelLeft = 28;   // left (and right) margin of the text
  static constexpr int kLabelTop = 20;    // top (and bottom) margin of the text
  static constexpr int kMinWidth = 360;
  static constexpr int kButtonHeight = 26;
  static constexpr int kButtonBottomMargin = 14;

  TFormMsg(const QString& text, MessageButtons buttons, QWidget* parent = nullptr);

  QLabel* label() const { return label_; }
  // The buttons in their order on screen (Yes, No, OK, Cancel as present).
  const QList<PictureButton*>& buttons() const { return buttons_; }
  // The title band, text and button row around the label: what the height
  // adds to the label's height and margins.
  int FixedFrameHeight() const;

 private:
  void AddButton(const QString& caption, int result);
  void LayOut();

  QLabel* label_;
  QList<PictureButton*> buttons_;
};

// Left edges of `count` buttons of `width` pixels in a row centred on
// `centre`: one is centred; of two the right one starts 10 pixels right of
// the centre and the left one ends 20 pixels left of it; of three the middle
// one is centred with 20 pixels to each neighbour.
QList<int> MessageButtonLefts(int count, int width, int centre);

// Shows the message window centred on the screen, modal, and returns the
// result code. The owner (or else the active window) fades meanwhile. An
// empty button set shows OK.
int ShowMessageWindow(const QString& text, MessageKind kind, MessageButtons buttons,
                      QWidget* owner = nullptr);

}  // namespace tollimar::chrome
