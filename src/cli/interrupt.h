#pragma once

#include <functional>

namespace tollimar::cli {

// SIGINT/SIGTERM handling for tollimar-cli. The first signal sets the flag and
// runs the registered callbacks on the main thread (through the Qt event
// loop); a second signal ends the process at once with exit code 130.
void InstallInterruptHandler();
bool Interrupted();

// Called on the main thread when the first signal arrives. Commands use it
// to stop their work (abort transfers, stop the runner). Callbacks are kept
// until RemoveInterruptCallbacks() or the end of the process.
void OnInterrupt(std::function<void()> callback);
void RemoveInterruptCallbacks();

}  // namespace tollimar::cli
