#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace tollimar::cli {

// The bytes of the command line's positional arguments as the shell gave
// them. Arguments reach a command as text, where bytes that are not UTF-8
// are lost; a file name must survive byte for byte. Each argument is found
// again, in order, in the process's own command line; one that cannot be
// found is taken as its text.
std::vector<std::string> RawArguments(const QStringList& arguments);

}  // namespace tollimar::cli
