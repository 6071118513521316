/*
 * Keeps each window's fading state in two dynamic properties on the widget itself: a
 * fades-when-inactive flag and a count of live ModalFade objects. The opacity is derived from both
 * whenever RefreshWindowOpacity runs.
 */
#include "app/chrome/window_opacity.h"


namespace tollimar::chrome {
namespace {

constexpr char kFadesProperty[] = "tollimarFadesWhenInactive";
constexpr char kModalFadesProperty[] = "tollimarModalFades";

// An unset property reads as 0.
int ModalFades(const QWidget* window) { return window->property(kModalFadesProperty).toInt(); }

}  // namespace

void SetFadesWhenInactive(QWidget* window, bool fades) {
  window->setProperty(kFadesProperty, fades);
  RefreshWindowOpacity(window);
}

void RefreshWindowOpacity(QWidget* window) {
  const bool fades_now = window->property(kFadesProperty).toBool() && !window->isActiveWindow();
  // Example: two nested fades give a count of 2; after one ends the count is 1 and the window
  // stays faded.
  const bool faded = fades_now || ModalFades(window) > 0;
  const double opacity = faded ? kInactiveOpacity : 1.0;
  // The opacity is set only when it changes, so repeated refreshes cause no window updates.
  if (window->windowOpacity() != opacity) window->setWindowOpacity(opacity);
}

// Acts on the owner's top-level window, where the opacity takes effect.
ModalFade::ModalFade(QWidget* owner) : window_(owner ? owner->window() : nullptr) {
  if (!window_) return;
  window_->setProperty(kModalFadesProperty, ModalFades(window_) + 1);
  RefreshWindowOpacity(window_);
}

ModalFade::~ModalFade() {
  if (!window_) return;
  window_->setProperty(kModalFadesProperty, ModalFades(window_) - 1);
  RefreshWindowOpacity(window_);
}

}  // namespace tollimar::chrome
