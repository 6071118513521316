#pragma once

#include "app/chrome/frameless_window.h"
#include "app/main_window_factory.h"

class QMenu;

namespace tollimar {

// The main window's frame until the task list window takes its place: the
// program's title, version and description, the log and About buttons, and
// the notification-area menu with "Main Window", "About..." and "Exit".
class PlaceholderMainWindow : public chrome::FramelessWindow {
  Q_OBJECT

 public:
  explicit PlaceholderMainWindow(const MainWindowContext& context);

 protected:
  // Hides into the notification area where there is one; minimises where not,
  // so the window always stays reachable.
  void MinimiseClicked() override;

 private:
  QMenu* BuildTrayMenu();

  MainWindowContext context_;
};

}  // namespace tollimar
