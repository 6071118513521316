#pragma once

#include "platform/profile_file.h"

#include <QString>

namespace tollimar {

// The program's settings file "Tollimar.ini" in the data folder, shared by
// the task settings and the account store.
QString SettingsFilePath();

// The settings file for reading and writing. It holds the stored account
// passwords, in a form anyone who can read it can decrypt: it is kept
// readable and writable by its owner only. Every reader and writer of the
// file uses it.
ProfileFile SettingsProfileFile();

// The write test of the settings: whether the registry store can be opened
// for writing. The [DefaultPath], [PopBox] and account writes ask it first
// and are skipped when it fails; the [Options] writes do not.
bool CanWriteSettings();

}  // namespace tollimar
