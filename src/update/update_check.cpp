/*
 * Decides whether the update server offers a file newer than the installed one. CheckForUpdate
 * fetches the remote version list over http into memory. Because ProfileFile reads from a path,
 * the list is written to a copy on disk. It then reads the version section of both lists and asks
 * IsNewer about each remote entry. VersionFileCopy deletes the copy when the check returns,
 * whatever the outcome. VersionNumber turns version text into doubles so versions can be compared.
 */
#include "update/update_check.h"

#include "platform/profile_file.h"
#include "platform/program_folder.h"
#include "sites/http_client.h"
#include "sites/http_transfer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tollimar {
namespace {

using VersionList = QList<QPair<QString, QString>>;

// The fetched list's copy: written on creation, deleted when it goes.
class VersionFileCopy {
 public:
  VersionFileCopy(QString path, const QByteArray& bytes) : path_(std::move(path)) {
    QSaveFile file(path_);
    // written_ is true only when open, a full-length write and commit all succeed; QSaveFile
    // renames its temporary file only on commit, so a failed write leaves no partial list at
    // path_.
    written_ = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
  }
  // Runs even when writing failed; removing a file that is not there just returns false.
  ~VersionFileCopy() { QFile::remove(path_); }
  VersionFileCopy(const VersionFileCopy&) = delete;
  VersionFileCopy& operator=(const VersionFileCopy&) = delete;

  bool written() const { return written_; }
  VersionList Versions() const { return ProfileFile(path_).Entries(QString::fromLatin1(kVersionSection)); }

 private:
  QString path_;
  bool written_ = false;
};

// Example: remote ("app", "3.11") against local ("APP", "3.1") is newer, since 3.11 > 3.1 and case
// is ignored; against ("app", "3.11") it is not; against a list without "app" it is.
bool IsNewer(const QPair<QString, QString>& remote, const VersionList& local) {
  bool known = false;
  for (const auto& [name, value] : local) {
    if (name.compare(remote.first, Qt::CaseInsensitive) != 0) continue;
    known = true;
    if (VersionNumber(remote.second) > VersionNumber(value)) return true;
  }
  return !known;
}

}  // namespace

UpdateCheckRequest ProgramUpdateCheckRequest() {
  UpdateCheckRequest request;
  request.local_version_file = BesideProgram(QString::fromLatin1(kLocalVersionFileName));
  request.copy_folder = DataFolder();
  return request;
}

double VersionNumber(const QString& value) {
  QString text = value.trimmed();
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double number = text.toDouble(&ok);
  return ok ? number : 0.0;
}

Outcome<bool> CheckForUpdate(const UpdateCheckRequest& request, std::stop_token stop) {
  const QString address = request.base_address + QLatin1Char('/') + request.version_file_name;
  // Only plain http addresses are fetched; anything else fails before any request is made.
  if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
    return Result::Fail(QStringLiteral("The update address is not an http:// address: %1").arg(address));
  QBuffer fetched;
  fetched.open(QIODevice::WriteOnly);
  HttpClient client;
  client.Cancel = stop;
  // A stop through client.Cancel also ends here, as a failure.
  if (!HttpGetFollow(&client, address, fetched)) {
    const QString reason = client.ErrorText().isEmpty() ? QStringLiteral("no answer") : client.ErrorText();
    return Result::Fail(QStringLiteral("The list of updates could not be fetched from %1: %2").arg(address, reason));
  }

  // The copy sits in copy_folder under the version file's name and is deleted when copy leaves
  // scope, after the comparison below.
  const VersionFileCopy copy(QDir(request.copy_folder).filePath(request.version_file_name), fetched.data());
  if (!copy.written())
    return Result::Fail(QStringLiteral("The list of updates could not be written to %1").arg(request.copy_folder));
  const VersionList local = ProfileFile(request.local_version_file).Entries(QString::fromLatin1(kVersionSection));
  // Stops at the first newer entry; a remote list with no entries gives false.
  for (const auto& remote : copy.Versions()) {
    if (IsNewer(remote, local)) return true;
  }
  return false;
}

}  // namespace tollimar
