#pragma once

#include "app/chrome/title_bar.h"

#include <QWidget>

namespace tollimar::chrome {

class WindowChrome;

// The base of the program's main and tool windows: no system frame, the
// title band with the caption buttons the window asks for, moved by dragging
// its title or background, faded while another window is active.
class FramelessWindow : public QWidget {
  Q_OBJECT

 public:
  FramelessWindow(const QString& title, CaptionButtons buttons, QWidget* parent = nullptr);

  TitleBar* titleBar() const { return title_bar_; }
  // Where the window puts its controls (beneath the title band).
  QWidget* body() const { return body_; }

 protected:
  // What the caption buttons do; a window may change it (the main window
  // hides into the notification area instead of minimising).
  virtual void MinimiseClicked();
  virtual void MaximiseClicked();

 private:
  TitleBar* title_bar_;
  QWidget* body_;
};

}  // namespace tollimar::chrome
