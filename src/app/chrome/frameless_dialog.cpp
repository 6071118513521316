/*
 * Builds the dialog's chrome in its initialiser list; title_bar_ must be declared before body_ so
 * the title bar exists when BuildChromeFrame lays it out. WindowChrome is parented to the dialog,
 * and the title's close button rejects the dialog.
 */
#include "app/chrome/frameless_dialog.h"

#include "app/chrome/chrome_frame.h"
#include "app/chrome/window_chrome.h"

namespace tollimar::chrome {

FramelessDialog::FramelessDialog(const QString& title, bool fades_when_inactive, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      title_bar_(new TitleBar(title, CaptionButton::Close, this)),
      body_(BuildChromeFrame(this, title_bar_)) {
  setWindowTitle(title);
  new WindowChrome(this, fades_when_inactive);
  connect(title_bar_, &TitleBar::closeClicked, this, &QDialog::reject);
}

}  // namespace tollimar::chrome
