#pragma once

#include "app/chrome/message_window.h"

#include <QString>

class QWidget;

namespace tollimar::chrome {

// The system's own message boxes, for the few questions and errors that use
// them instead of the message window (delete and clear confirmations, a
// missing video file). Modal; the owner fades meanwhile.

// A question with an icon and the given buttons; returns the message-window
// result codes (Yes 6, No 7, OK 1, Cancel 2; Escape gives Cancel when there
// is one, else 0).
int ShowSystemConfirmation(QWidget* owner, const QString& text, MessageButtons buttons);

// An error notice with an OK button.
void ShowSystemError(QWidget* owner, const QString& text);

}  // namespace tollimar::chrome
