#pragma once

#include "kit/guid.h"

namespace tollimar::mux {

// The class identifier hosts create the "Tollimar ASF Muxer" by.
inline constexpr CLSID CLSID_AsfMuxer = MakeGuid("7AF4AB47-B1F4-42B7-8109-B587E4EC7088");

}  // namespace tollimar::mux
