#pragma once

#include "account/video_records.h"
#include "platform/settings_file.h"

#include <QString>
#include <QStringList>

namespace tollimar {

// The program's persistent settings: the profile file "Tollimar.ini" in the
// data folder (SettingsFilePath) and the registry store (RegistryStore, "Tollimar.reg").
// Every call reads or writes the stores anew; reads never fail (a missing
// file, section or value gives the default) and failed writes are silent
// apart from the result. User-interface thread only.

// Registry key of the program and the subkey of the address history.
inline constexpr char SettingsRegistryKey[] = "SOFTWARE\\tollimar";
inline constexpr char AddressHistoryKey[] = "SOFTWARE\\tollimar\\Log";

// Defaults of the registry values.
inline constexpr char DefaultHelpUrl[] = "http://www.tollimar.example/help/";
inline constexpr char DefaultHomePage[] = "http://www.tollimar.example/";

// Writes "HelpURL", "HomePage" and "CheckUpdate" (1) where they are missing;
// values already there are kept. Does nothing when the registry store cannot
// be written. Called once at start-up.
void EnsureRegistryDefaults();

// [DefaultPath]. A folder is stored as given. Writes return whether the
// value was stored (false when the write test fails).
QString ReadDefaultDownloadFolder(const QString& fallback);
QString ReadDefaultDownloadFolder();  // fallback: the videos folder
bool WriteDefaultDownloadFolder(const QString& folder);
QString ReadDefaultCaptureFolder(const QString& fallback);
QString ReadDefaultCaptureFolder();  // fallback: data folder + "Capture/"
bool WriteDefaultCaptureFolder(const QString& folder);
QString ReadDefaultSnapshotFolder(const QString& fallback);
QString ReadDefaultSnapshotFolder();  // fallback: data folder + "SnapShot/"
bool WriteDefaultSnapshotFolder(const QString& folder);

// [PopBox]: the selected category index (default 4) and the show flag
// (default 1; any value above 0 counts as set).
int ReadPopBoxCategory();
bool WritePopBoxCategory(int index);
int ReadPopBoxShowFlag();
bool WritePopBoxShowFlag(int flag);

// [Options]: the upload's sharing options under their form field names
// ("field_privacy", "allow_comments", "allow_comment_ratings",
// "allow_responses", "allow_embedding", "allow_ratings",
// "allow_syndication"); defaults are those of SetDefaultUploadParameter.
// These writes do not ask the write test: they succeed or fail as the file
// system lets them.
QStringList UploadOptionKeys();
QString ReadUploadOption(const QString& key);
bool WriteUploadOption(const QString& key, const QString& value);
// All seven into / from the matching fields of an upload parameter record.
void ReadUploadOptions(RYoutubeUploadParameter& parameter);
bool WriteUploadOptions(const RYoutubeUploadParameter& parameter);
// "AutoSaveUserAccount": true exactly when the value is "Yes" (default "Yes").
bool ReadAutoSaveUserAccount();
bool WriteAutoSaveUserAccount(bool save);

// The address history of the add-task dialog, under the registry subkey
// "Log": one value per address, named by a fresh GUID.
QStringList ReadAddressHistory();                         // in stored order
bool AddressHistoryContains(const QString& address);      // exact, case-sensitive
bool AddAddressToHistory(const QString& address);         // always adds
bool RememberAddress(const QString& address);             // adds unless contained; true when it is there
bool ClearAddressHistory();                               // deletes the subkey

}  // namespace tollimar
