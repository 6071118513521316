#pragma once

#include <cstdint>
#include <string>

namespace tollimar::mux {

// A 128-bit identifier with the usual four-part layout; stored little-endian
// in files (first three parts byte-swapped, as every ASF object id).
struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
      if (a.Data4[i] != b.Data4[i]) return false;
    return true;
  }
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

namespace guid_detail {
constexpr uint32_t HexDigit(char c) {
  return c >= '0' && c <= '9'   ? static_cast<uint32_t>(c - '0')
         : c >= 'a' && c <= 'f' ? static_cast<uint32_t>(c - 'a' + 10)
         : c >= 'A' && c <= 'F' ? static_cast<uint32_t>(c - 'A' + 10)
                                : throw "not a hexadecimal digit";
}
constexpr uint32_t Hex(const char* text, int digits) {
  uint32_t value = 0;
  for (int i = 0; i < digits; ++i) value = value * 16 + HexDigit(text[i]);
  return value;
}
}  // namespace guid_detail

// A GUID from its text "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" at compile time.
consteval GUID MakeGuid(const char (&text)[37]) {
  using guid_detail::Hex;
  if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') throw "bad GUID text";
  GUID g;
  g.Data1 = Hex(text, 8);
  g.Data2 = static_cast<uint16_t>(Hex(text + 9, 4));
  g.Data3 = static_cast<uint16_t>(Hex(text + 14, 4));
  g.Data4[0] = static_cast<uint8_t>(Hex(text + 19, 2));
  g.Data4[1] = static_cast<uint8_t>(Hex(text + 21, 2));
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<uint8_t>(Hex(text + 24 + 2 * i, 2));
  return g;
}

inline constexpr GUID GUID_NULL{};

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case.
std::string GuidToString(const GUID& g);

// The 16 bytes of g as stored in files.
void GuidToBytes(const GUID& g, uint8_t out[16]);

}  // namespace tollimar::mux
