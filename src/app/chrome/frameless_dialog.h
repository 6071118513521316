#pragma once

#include "app/chrome/title_bar.h"

#include <QDialog>

namespace tollimar::chrome {

// The base of the program's dialogs: a frameless QDialog with the title band
// and a close button (which rejects: result 0), moved by dragging its title
// or background. `fades_when_inactive` is false for the message window.
class FramelessDialog : public QDialog {
  Q_OBJECT

 public:
  FramelessDialog(const QString& title, bool fades_when_inactive, QWidget* parent = nullptr);

  TitleBar* titleBar() const { return title_bar_; }
  QWidget* body() const { return body_; }

 private:
  TitleBar* title_bar_;
  QWidget* body_;
};

}  // namespace tollimar::chrome
