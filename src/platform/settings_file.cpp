/*
 * Places the settings file in the data folder; the write test probes the registry file, not this
 * one.
 */
#include "platform/settings_file.h"

#include "platform/program_folder.h"
#include "platform/registry_store.h"

namespace tollimar {

QString SettingsFilePath() { return InDataFolder(QStringLiteral("Tollimar.ini")); }

bool CanWriteSettings() { return RegistryStore().CanOpenForWriting(); }

}  // namespace tollimar
