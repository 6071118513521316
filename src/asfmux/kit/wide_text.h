#pragma once

#include <string>

#include "kit/com_types.h"

namespace tollimar::mux {

// Length of a terminated wide text; 0 for null.
size_t WideLength(const WCHAR* text);
// Copies a wide text into task memory; null when out of memory.
WCHAR* WideDupTaskMem(const std::u16string& text);
// Copies at most capacity - 1 characters into a fixed field, always terminated.
void WideCopyToField(const std::u16string& text, WCHAR* field, size_t capacity);
std::string WideToUtf8(const std::u16string& text);
std::u16string Utf8ToWide(const std::string& text);

}  // namespace tollimar::mux
