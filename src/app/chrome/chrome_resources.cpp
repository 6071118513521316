#include "app/chrome/chrome_resources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE names a function of the global namespace.
static void InitTollimarResources() { Q_INIT_RESOURCE(tollimar_resources); }

namespace tollimar::chrome {

void EnsureChromeResources() {
  static std::once_flag once;
  std::call_once(once, InitTollimarResources);
}

}  // namespace tollimar::chrome
