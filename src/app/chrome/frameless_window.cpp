#include "app/chrome/frameless_window.h"

#include "app/chrome/chrome_frame.h"
#include "app/chrome/window_chrome.h"

namespace tollimar::chrome {

// Builds the window's chrome with the requested caption buttons and routes each button through a
// virtual handler. The close button closes the window directly.
FramelessWindow::FramelessWindow(const QString& title, CaptionButtons buttons, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      title_bar_(new TitleBar(title, buttons, this)),
      body_(BuildChromeFrame(this, title_bar_)) {
  setWindowTitle(title);
  new WindowChrome(this, /*fades_when_inactive=*/true);
  // The lambdas call the virtual handlers, so a derived window's override runs in place of the
  // base handler.
  connect(title_bar_, &TitleBar::minimiseClicked, this, [this] { MinimiseClicked(); });
  connect(title_bar_, &TitleBar::maximiseClicked, this, [this] { MaximiseClicked(); });
  connect(title_bar_, &TitleBar::closeClicked, this, &QWidget::close);
}

void FramelessWindow::MinimiseClicked() { showMinimized(); }

// The maximise button toggles: from maximised it restores the normal size, otherwise it maximises.
void FramelessWindow::MaximiseClicked() {
  if (isMaximized())
    showNormal();
  else
    showMaximized();
}

}  // namespace tollimar::chrome
