#pragma once

#include "cleaning/scan_options.h"

#include <string>
#include <string_view>

namespace tollimar::cleaning {

// The text from the last "." of a file name to its end, lower-cased (ASCII);
// empty when the name has no ".".
std::string FileExtension(std::string_view name);

// Whether an extension (as FileExtension gives it) belongs to the extension
// list of a class. "Zero-size files" and "All files" have no list: every
// extension belongs to them, the size test is the caller's.
bool ExtensionInClass(std::string_view extension, FileClass fileClass);

// ".sys", ".ocx", ".drv", ".dll": skipped while "Protect other system files"
// is checked.
bool IsSystemFileExtension(std::string_view extension);

// The folders "Protect system folders" keeps out of a scan (/proc, /sys,
// /dev, /usr, /etc, ...). `path` may end in "/".
bool IsProtectedSystemFolder(std::string_view path);

}  // namespace tollimar::cleaning
