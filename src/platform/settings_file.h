#pragma once

#include <QString>

namespace tollimar {

// The program's settings file "Tollimar.ini" in the data folder, shared by
// the task settings and the account store.
QString SettingsFilePath();

// The write test of the settings: whether the registry store can be opened
// for writing. The [DefaultPath], [PopBox] and account writes ask it first
// and are skipped when it fails; the [Options] writes do not.
bool CanWriteSettings();

}  // namespace tollimar
