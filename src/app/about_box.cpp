/*
 * Builds the About text from fixed lines joined with "\r", which the message window turns into
 * line breaks, and shows it in an information window with only an OK button.
 */
#include "app/about_box.h"

#include "app/chrome/message_window.h"
#include "tasks/settings.h"

#include <QStringList>

namespace tollimar {

QString AboutText() {
  return QStringList{
      QStringLiteral("Tollimar, by the Tollimar developers"),
      QStringLiteral("Current Version: 3.11"),
      QStringLiteral("Operating System: Linux"),
      QStringLiteral("Release Date: November 30, 2008"),
      QStringLiteral("Contact: ") + QString::fromLatin1(DefaultHomePage),
  }.join(QLatin1Char('\r'));
}

void ShowAboutBox(QWidget* owner) {
  chrome::ShowMessageWindow(AboutText(), chrome::MessageKind::Information, chrome::kButtonsOk, owner);
}

}  // namespace tollimar
