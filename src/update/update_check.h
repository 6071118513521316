#pragma once

#include "platform/result.h"

#include <QString>

#include <stop_token>

namespace tollimar {

// Live update: the maker's update folder lists, in "Update.VerInfo", the
// version of every file it offers; the installation lists its own in
// "FileVers.ini". Both are profile files with one section [FileVersion]: a
// key per file name, its version as a decimal number ("3.11").

inline constexpr char kUpdateBaseAddress[] = "http://www.tollimar.example/update/";
inline constexpr char kUpdateVersionFileName[] = "Update.VerInfo";
inline constexpr char kLocalVersionFileName[] = "FileVers.ini";
inline constexpr char kVersionSection[] = "FileVersion";

// The two answers of the update button.
inline constexpr char kUpdateQuestion[] =
    "Before you proceed the update process, it is required to completely close the program which will be "
    "automatically launched upon finishing the updates.\r\nAre you sure to close the program now?";
inline constexpr char kLatestVersionNotice[] = "The current version is the latest version!";

struct UpdateCheckRequest {
  QString base_address = QString::fromLatin1(kUpdateBaseAddress);  // ends in "/"
  QString version_file_name = QString::fromLatin1(kUpdateVersionFileName);
  QString local_version_file;  // path of the installation's "FileVers.ini"
  QString copy_folder;         // where the fetched list is written for reading, then deleted
};

// The request of the program: the fixed addresses, "FileVers.ini" in the
// program folder, the copy in the data folder.
UpdateCheckRequest ProgramUpdateCheckRequest();

// Fetches base + "/" + version file name (the base ends in "/", so the path
// has "//" before the name; redirects are followed), writes it to the copy
// folder under the version file's name, compares and deletes the copy.
// True when at least one offered file is newer: a name the local list lacks
// (names compare without letter case), or a version greater than the local
// one. A remote list without the section or without keys offers nothing.
// Fails, rather than answering "not newer", when the list could not be
// fetched (no connection, an error status, an address that is not http://)
// or the copy could not be written; `stop` ends the fetch early (a failure).
Outcome<bool> CheckForUpdate(const UpdateCheckRequest& request, std::stop_token stop = {});

// A version value as a decimal number: "." or "," before the fraction;
// empty or unreadable text counts as 0.
double VersionNumber(const QString& value);

}  // namespace tollimar
