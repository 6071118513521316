#pragma once

#include <QString>

#include <stop_token>

namespace tollimar {

// The shredder as the main window calls it: one file, overwritten in two
// passes, renamed and deleted; true when the file was deleted. `stop` is
// how the shred job asks a long overwrite to end early.
bool ShredOneFile(const QString& path, std::stop_token stop);

}  // namespace tollimar
