#pragma once

#include <QString>

#include <stop_token>

namespace tollimar {

// The shredder as the main window calls it: one file, overwritten (the
// shredder's passes with the pass parameter 1), renamed and deleted; true
// when the file was deleted. `stop` ends a long overwrite after the block
// being written.
bool ShredOneFile(const QString& path, std::stop_token stop);

}  // namespace tollimar
