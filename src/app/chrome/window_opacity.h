#pragma once

#include <QPointer>
#include <QWidget>

namespace tollimar::chrome {

// Windows of the program turn partly transparent while another window is the
// active one, and while a modal dialog they opened is up.
inline constexpr double kInactiveOpacity = 140.0 / 255.0;

// Whether `window` fades while it is not the active window (the main window
// and the tool windows do; the message window does not).
void SetFadesWhenInactive(QWidget* window, bool fades);

// Sets the window's opacity from its state: faded while a ModalFade holds it
// or, for a window that fades when inactive, while it is not active.
void RefreshWindowOpacity(QWidget* window);

// Fades the top-level window of `owner` while it lives (the owner shows a
// modal dialog meanwhile) and restores it after. Nests; a null owner, or
// one destroyed meanwhile, is allowed.
class ModalFade {
 public:
  explicit ModalFade(QWidget* owner);
  ~ModalFade();
  ModalFade(const ModalFade&) = delete;
  ModalFade& operator=(const ModalFade&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace tollimar::chrome
