/*
 * Formats a GUID as braced upper-case hex text, and lays it out as its 16 file bytes.
 */
#include "kit/guid.h"

#include <cstdio>

namespace tollimar::mux {

std::string GuidToString(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  return text;
}

void GuidToBytes(const GUID& g, uint8_t out[16]) {
  // The first three fields go least significant byte first, e.g. Data1 0x11223344 gives 44 33 22
  // 11; Data4 is copied in order.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(g.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[4 + i] = static_cast<uint8_t>(g.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[6 + i] = static_cast<uint8_t>(g.Data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) out[8 + i] = g.Data4[i];
}

}  // namespace tollimar::mux
