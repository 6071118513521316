/*
 * Opens a player window on one path, centred, shown and focused; the two-argument form uses
 * default outputs.
 */
#include "media/ui/open_player_window.h"

#include "app/chrome/tool_window_placement.h"
#include "media/ui/player_form.h"

namespace tollimar::media {

TPlayerForm* OpenPlayerWindow(QWidget* parent, const QString& path) {
  return OpenPlayerWindow(parent, path, PlayerOutputs{});
}

TPlayerForm* OpenPlayerWindow(QWidget* parent, const QString& path, PlayerOutputs outputs) {
  auto* window = new TPlayerForm(std::move(outputs), parent);
  // Closing frees the window, so the returned pointer must not be kept past that.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->SetFilePath(path);
  chrome::PlaceToolWindowCentred(window);
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace tollimar::media
