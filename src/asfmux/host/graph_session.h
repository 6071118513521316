#pragma once

#include <ostream>

#include "host/host_options.h"
#include "host/module_loader.h"

namespace tollimar::mux::host {

// Builds the graph the options describe around the module's muxer, writes
// the file and reports the events. Returns the exit code (0 written, 1 failed).
int RunGraphSession(const HostOptions& options, const LoadedModule& module, std::ostream& out, std::ostream& err);

}  // namespace tollimar::mux::host
