/*
 * Shows the platform's QMessageBox for questions and errors. It translates the program's
 * MessageButtons flags into standard buttons, and the pressed standard button back into the
 * message-window result codes. Each box is modal and holds a ModalFade while exec runs, so the
 * owner's window stays faded until the box closes.
 */
#include "app/chrome/system_boxes.h"

#include "app/chrome/window_opacity.h"

#include <QMessageBox>

namespace tollimar::chrome {
namespace {

QMessageBox::StandardButtons StandardButtons(MessageButtons buttons) {
  QMessageBox::StandardButtons result;
  if (buttons & MessageButton::Yes) result |= QMessageBox::Yes;
  if (buttons & MessageButton::No) result |= QMessageBox::No;
  if (buttons & MessageButton::Ok) result |= QMessageBox::Ok;
  if (buttons & MessageButton::Cancel) result |= QMessageBox::Cancel;
  // An empty button set still gives an OK button, so the box can always be answered.
  return result ? result : QMessageBox::Ok;
}

int ResultCode(int standard_button) {
  switch (standard_button) {
    case QMessageBox::Yes: return kMessageYes;
    case QMessageBox::No: return kMessageNo;
    case QMessageBox::Ok: return kMessageOk;
    case QMessageBox::Cancel: return kMessageCancel;
    // Any other result, such as a box closed without one of the mapped buttons, counts as closed.
    default: return kMessageClosed;
  }
}

QString ProgramTitle() { return QStringLiteral("Tollimar"); }

}  // namespace

int ShowSystemConfirmation(QWidget* owner, const QString& text, MessageButtons buttons) {
  const ModalFade fade(owner);
  QMessageBox box(QMessageBox::Question, ProgramTitle(), text, StandardButtons(buttons), owner);
  // Plain text, so a path or message containing markup-like characters shows literally.
  box.setTextFormat(Qt::PlainText);
  return ResultCode(box.exec());
}

void ShowSystemError(QWidget* owner, const QString& text) {
  const ModalFade fade(owner);
  QMessageBox box(QMessageBox::Critical, ProgramTitle(), text, QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace tollimar::chrome
