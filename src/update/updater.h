#pragma once

#include "platform/result.h"
#include "update/update_check.h"

#include <QString>
#include <QStringList>

namespace tollimar {

// The updater, a separate program outside this system: "update/FileUpdate"
// in the program folder. It replaces the installed files and starts the
// program again when it has finished.

QString UpdaterPath();  // program folder + "update/FileUpdate"

// Its four arguments, in this order: the update base address, the version
// file name, the path of the local version file and the full path of the
// running program.
QStringList UpdaterArguments(const UpdateCheckRequest& request, const QString& program_path);

// Starts the updater detached (no shell; the current folder as its folder).
// The caller ends the program afterwards, on success only: a failed start is
// reported, so the user is not left with neither the program nor an update.
Result StartUpdater(const UpdateCheckRequest& request);

}  // namespace tollimar
