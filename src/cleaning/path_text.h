#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace tollimar::cleaning {

// A path held as bytes, for showing (invalid UTF-8 shows as U+FFFD).
QString DisplayPath(const std::string& path);

// A path as text that is safe to print to a terminal or put into a
// document: control characters (C0, DEL, C1) and bytes that are not UTF-8
// are written as "\xHH" (C1 characters as "\u00HH"), so no escape sequence
// reaches the terminal and every byte stays visible.
QString PrintablePath(std::string_view path);

// Whether the bytes are valid UTF-8 (a name that survives the way to text
// and back).
bool IsUtf8(std::string_view bytes);

}  // namespace tollimar::cleaning
