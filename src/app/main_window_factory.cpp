/*
 * Creates the main window, giving it the system services and the shared context.
 */
#include "app/main_window_factory.h"

#include "app/main_window.h"

namespace tollimar {

std::unique_ptr<QWidget> CreateMainWindow(const MainWindowContext& context) {
  return std::make_unique<TForm_BAT>(context, MainWindowServices::System());
}

}  // namespace tollimar
