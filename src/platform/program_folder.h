#pragma once

#include <QString>

namespace tollimar {

// The folder every path "beside the program" is built from, with a trailing
// "/". It is the folder of the running executable unless the environment
// variable TOLLIMAR_HOME names another one (tests and portable set-ups use it).
// Read anew on every call, so a test may change TOLLIMAR_HOME between cases.
QString ProgramFolder();

// ProgramFolder() + name: for what ships with the program (the converter
// plugin, pictures, the updater).
QString BesideProgram(const QString& name);

// The folder what the program writes "beside itself" goes to, with a
// trailing "/": TOLLIMAR_HOME when set, else the program folder when it is
// writable, else $XDG_DATA_HOME/tollimar/ (created on first use). Read anew
// on every call.
QString DataFolder();

// DataFolder() + name.
QString InDataFolder(const QString& name);

}  // namespace tollimar
