#pragma once

#include "convert/converter_plugin_api.h"
#include "platform/result.h"

#include <QString>

namespace tollimar {

// The converter plugin "libtollimar-converter.so" of a codec library folder,
// loaded once per process. A failed load is tried again on the next call;
// a loaded plugin stays loaded until the process ends, so converters and
// their worker threads never outlive its code.
//
// Thread-safe (one lock around the load). Fails with the reason (missing
// file, the loader's message, a plugin of another interface version).
Outcome<const TollimarConverterApi*> LoadConverterLibrary(const QString& folder);

// The plugin's file name inside its folder.
inline constexpr const char* kConverterPluginName = "libtollimar-converter.so";

}  // namespace tollimar
