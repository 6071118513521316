#pragma once

// The C entry points of the tollmux module, as a host finds them with dlsym.

#include "kit/com_types.h"
#include "kit/guid.h"

extern "C" {
using DllGetClassObjectFunction = tollimar::mux::HRESULT (*)(const tollimar::mux::GUID* clsid,
                                                             const tollimar::mux::GUID* iid, void** ppv);
using DllCanUnloadNowFunction = tollimar::mux::HRESULT (*)();
using DllRegisterServerFunction = tollimar::mux::HRESULT (*)();
using DllUnregisterServerFunction = tollimar::mux::HRESULT (*)();
}

namespace tollimar::mux {
constexpr const char* kModuleFileName = "tollmux.ax";
}
