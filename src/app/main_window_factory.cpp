#include "app/main_window_factory.h"

#include "app/placeholder_main_window.h"

namespace tollimar {

std::unique_ptr<QWidget> CreateMainWindow(const MainWindowContext& context) {
  return std::make_unique<PlaceholderMainWindow>(context);
}

}  // namespace tollimar
