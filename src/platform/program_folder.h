#pragma once

#include <QString>

namespace tollimar {

// The folder every path "beside the program" is built from, with a trailing
// "/". It is the folder of the running executable unless the environment
// variable TOLLIMAR_HOME names another one (tests and portable set-ups use it).
// Read anew on every call, so a test may change TOLLIMAR_HOME between cases.
QString ProgramFolder();

// ProgramFolder() + name.
QString BesideProgram(const QString& name);

}  // namespace tollimar
