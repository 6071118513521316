/*
 * Reads and writes the program's settings. Folders, pop-up choices and upload options live in a
 * profile file; the registry defaults and the address history live in the registry store. Each
 * call builds a new ProfileFile or RegistryStore, and reads pass a fallback for a missing value.
 * The upload option keys map to fields of RYoutubeUploadParameter through one table, so listing,
 * reading, writing and defaults all follow the same keys.
 */
#include "tasks/settings.h"

#include "platform/guid_text.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "platform/registry_store.h"
#include "platform/special_folders.h"

namespace tollimar {
namespace {

const QString kDefaultPath = QStringLiteral("DefaultPath");
const QString kPopBox = QStringLiteral("PopBox");
const QString kOptions = QStringLiteral("Options");

ProfileFile SettingsFile() { return ProfileFile(SettingsFilePath()); }

QString RegistryKey() { return QLatin1String(SettingsRegistryKey); }
QString HistoryKey() { return QLatin1String(AddressHistoryKey); }

QString ReadFolder(const QString& key, const QString& fallback) {
  return SettingsFile().ReadString(kDefaultPath, key, fallback);
}

// Used by the folder and pop-up writers; it returns false without touching the file when
// CanWriteSettings refuses.
bool GuardedWrite(const QString& section, const QString& key, const QString& value) {
  if (!CanWriteSettings()) return false;
  ProfileFile file = SettingsFile();
  return file.WriteString(section, key, value);
}

// Each [Options] key with the field of the upload parameter record it fills.
struct UploadOptionField {
  const char* key;
  QString RYoutubeUploadParameter::*field;
};

// The order of this table is the order in which UploadOptionKeys lists the keys, ReadUploadOptions
// fills the fields and WriteUploadOptions stores them.
constexpr UploadOptionField kUploadOptionFields[] = {
    {"field_privacy", &RYoutubeUploadParameter::Privacy},
    {"allow_comments", &RYoutubeUploadParameter::AllowComments},
    {"allow_comment_ratings", &RYoutubeUploadParameter::AllowCommentRatings},
    {"allow_responses", &RYoutubeUploadParameter::AllowResponses},
    {"allow_embedding", &RYoutubeUploadParameter::AllowEmbedding},
    {"allow_ratings", &RYoutubeUploadParameter::AllowRatings},
    {"allow_syndication", &RYoutubeUploadParameter::AllowSyndication},
};

// A key's default is the matching field of a record filled by SetDefaultUploadParameter, matched
// without case, so "Field_Privacy" finds field_privacy; a key not in the table gets an empty
// default.
QString UploadOptionDefault(const QString& key) {
  RYoutubeUploadParameter defaults;
  SetDefaultUploadParameter(defaults);
  for (const UploadOptionField& option : kUploadOptionFields)
    if (key.compare(QLatin1String(option.key), Qt::CaseInsensitive) == 0) return defaults.*option.field;
  return {};
}

}  // namespace

// Fills in HelpURL, HomePage and CheckUpdate only where ReadString finds nothing, leaving existing
// values alone; without write access it does nothing.
void EnsureRegistryDefaults() {
  RegistryStore store;
  if (!store.CanOpenForWriting()) return;
  const QString key = RegistryKey();
  if (!store.ReadString(key, QStringLiteral("HelpURL")))
    store.WriteString(key, QStringLiteral("HelpURL"), QLatin1String(DefaultHelpUrl));
  if (!store.ReadString(key, QStringLiteral("HomePage")))
    store.WriteString(key, QStringLiteral("HomePage"), QLatin1String(DefaultHomePage));
  if (!store.ReadString(key, QStringLiteral("CheckUpdate"))) store.WriteDword(key, QStringLiteral("CheckUpdate"), 1);
}

QString ReadDefaultDownloadFolder(const QString& fallback) { return ReadFolder(QStringLiteral("Download"), fallback); }
// Without a stored value, the download folder is the common videos folder, while capture and
// snapshot fall back to subfolders of the data folder.
QString ReadDefaultDownloadFolder() { return ReadDefaultDownloadFolder(CommonVideosFolder()); }
bool WriteDefaultDownloadFolder(const QString& folder) {
  return GuardedWrite(kDefaultPath, QStringLiteral("Download"), folder);
}

QString ReadDefaultCaptureFolder(const QString& fallback) { return ReadFolder(QStringLiteral("Capture"), fallback); }
QString ReadDefaultCaptureFolder() { return ReadDefaultCaptureFolder(InDataFolder(QStringLiteral("Capture/"))); }
bool WriteDefaultCaptureFolder(const QString& folder) {
  return GuardedWrite(kDefaultPath, QStringLiteral("Capture"), folder);
}

QString ReadDefaultSnapshotFolder(const QString& fallback) { return ReadFolder(QStringLiteral("SnapShot"), fallback); }
QString ReadDefaultSnapshotFolder() { return ReadDefaultSnapshotFolder(InDataFolder(QStringLiteral("SnapShot/"))); }
bool WriteDefaultSnapshotFolder(const QString& folder) {
  return GuardedWrite(kDefaultPath, QStringLiteral("SnapShot"), folder);
}

// Category falls back to 4 and ShowFlag to 1 when the file has no value.
int ReadPopBoxCategory() { return SettingsFile().ReadInt(kPopBox, QStringLiteral("Category"), 4); }
bool WritePopBoxCategory(int index) {
  return GuardedWrite(kPopBox, QStringLiteral("Category"), QString::number(index));
}

int ReadPopBoxShowFlag() { return SettingsFile().ReadInt(kPopBox, QStringLiteral("ShowFlag"), 1); }
bool WritePopBoxShowFlag(int flag) { return GuardedWrite(kPopBox, QStringLiteral("ShowFlag"), QString::number(flag)); }

QStringList UploadOptionKeys() {
  QStringList keys;
  for (const UploadOptionField& option : kUploadOptionFields) keys << QLatin1String(option.key);
  return keys;
}

// The fallback comes from the upload parameter defaults, so an unset option reads as the record's
// default value instead of empty.
QString ReadUploadOption(const QString& key) {
  return SettingsFile().ReadString(kOptions, key, UploadOptionDefault(key));
}

bool WriteUploadOption(const QString& key, const QString& value) {
  ProfileFile file = SettingsFile();
  return file.WriteString(kOptions, key, value);
}

void ReadUploadOptions(RYoutubeUploadParameter& parameter) {
  for (const UploadOptionField& option : kUploadOptionFields)
    parameter.*option.field = ReadUploadOption(QLatin1String(option.key));
}

bool WriteUploadOptions(const RYoutubeUploadParameter& parameter) {
  bool stored = true;
  for (const UploadOptionField& option : kUploadOptionFields)
    stored = WriteUploadOption(QLatin1String(option.key), parameter.*option.field) && stored;
  return stored;
}

// A missing value reads as Yes; any stored text other than exactly "Yes" reads as false.
bool ReadAutoSaveUserAccount() {
  return SettingsFile().ReadString(kOptions, QStringLiteral("AutoSaveUserAccount"), QStringLiteral("Yes")) ==
         QLatin1String("Yes");
}

bool WriteAutoSaveUserAccount(bool save) {
  return WriteUploadOption(QStringLiteral("AutoSaveUserAccount"), save ? QStringLiteral("Yes") : QStringLiteral("No"));
}

QStringList ReadAddressHistory() {
  QStringList addresses;
  // Only the values are kept; their names are the GUID texts that AddAddressToHistory creates.
  for (const auto& value : RegistryStore().Values(HistoryKey())) addresses << value.second;
  return addresses;
}

bool AddressHistoryContains(const QString& address) { return ReadAddressHistory().contains(address); }

bool AddAddressToHistory(const QString& address) {
  RegistryStore store;
  // Each add uses a new GUID as the value name, so adding the same address twice stores it twice;
  // RememberAddress checks for it first.
  return store.WriteString(HistoryKey(), NewGuidText(), address);
}

bool RememberAddress(const QString& address) {
  // The store keeps values without surrounding spaces: compare and store
  // the address as it will read back.
  const QString stored = address.trimmed();
  // An empty or blank address is not stored but counts as success.
  if (stored.isEmpty()) return true;
  return AddressHistoryContains(stored) || AddAddressToHistory(stored);
}

bool ClearAddressHistory() {
  // Deleting the key drops every stored address at once.
  RegistryStore store;
  return store.DeleteKey(HistoryKey());
}

}  // namespace tollimar
