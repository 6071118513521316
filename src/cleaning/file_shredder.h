#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace tollimar::cleaning {

// Overwrites the whole file `passes` + 1 times with the pattern "01" (each
// pass flushed to the device), renames it to a random number from 0 to
// 99999 in its folder and deletes it. True when the file, under its new
// name, was deleted. Failures leave the file as far as the work had come.
bool ShredFile(const std::string& path, int passes);

// ShredFile with the number of the new name given.
bool ShredFileTo(const std::string& path, int passes, uint32_t new_name);

// The main window's message for a file that could not be shredded: the
// path immediately followed by "is error".
QString ShredErrorText(const QString& path);

}  // namespace tollimar::cleaning
