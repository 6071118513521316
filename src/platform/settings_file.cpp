#include "platform/settings_file.h"

#include "platform/program_folder.h"
#include "platform/registry_store.h"

namespace tollimar {

QString SettingsFilePath() { return InDataFolder(QStringLiteral("Tollimar.ini")); }

ProfileFile SettingsProfileFile() { return ProfileFile(SettingsFilePath(), ProfileFile::Access::OwnerOnly); }

bool CanWriteSettings() { return RegistryStore().CanOpenForWriting(); }

}  // namespace tollimar
