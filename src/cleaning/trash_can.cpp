/*
 * Moves one file into a freedesktop.org-style trash. MoveToTrash picks the trash folder from the
 * file's device and creates its files and info subfolders. It writes a .trashinfo record under a
 * free name, then renames the file into files/ under that same name without replacing anything.
 * The info file is created before the move and removed again if the move fails.
 */
#include "cleaning/trash_can.h"

#include "cleaning/rename_no_replace.h"
#include "cleaning/unique_fd.h"

#include <QByteArray>
#include <QDateTime>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tollimar::cleaning {
namespace {

QString SystemError(const char* what) {
  // Reads errno, so it must be called before anything else can change it.
  return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Makes `path` and its missing parents (the new ones private to the user).
bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the root's slash: "/a/b" makes "/a" then "/a/b". An existing folder counts
  // as made.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

std::string HomeDataFolder() {
  // A relative XDG_DATA_HOME is ignored; without HOME the result is "/.local/share".
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/a" gives "/", and "/a/b" gives "/a".
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

// The top folder of the mount that holds `path`: the highest parent on the
// same device.
std::string MountTop(const std::string& path, dev_t device) {
  std::string top = ParentOf(path);
  while (top != "/") {
    const std::string parent = ParentOf(top);
    struct stat info {};
    // Stops at the first parent that is on another device or cannot be examined.
    if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device) break;
    top = parent;
  }
  return top;
}

// The trash folder for a file on `device`, made when missing; empty when
// there is none.
std::string TrashFolderFor(const std::string& path, dev_t device) {
  const std::string data = HomeDataFolder();
  struct stat info {};
  // The home trash serves only files on the same device as the home data folder.
  if (MakeFolders(data) && ::stat(data.c_str(), &info) == 0 && info.st_dev == device)
    return data + "/Trash";
  const std::string top = MountTop(path, device);
  // A mount top of "/" gives "/.Trash-UID", with no double slash.
  return (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::getuid());
}

QByteArray TrashInfo(const std::string& path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  // The path is percent-encoded except for '/'. The date is local ISO time cut to 19 characters,
  // which drops any offset.
  return QByteArray("[Trash Info]\nPath=") + bytes.toPercentEncoding("/") +
         QByteArray("\nDeletionDate=") +
         QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toLatin1() + '\n';
}

bool WriteAll(int fd, const QByteArray& data) {
  // A single write call; a short write counts as failure.
  return ::write(fd, data.constData(), static_cast<size_t>(data.size())) == data.size();
}

}  // namespace

Result MoveToTrash(const std::string& path) {
  if (path.empty() || path[0] != '/') return Result::Fail(QStringLiteral("not an absolute path"));
  struct stat info {};
  // lstat examines a symbolic link itself, so its device is the link's own.
  if (::lstat(path.c_str(), &info) != 0) return Result::Fail(SystemError("cannot examine"));
  const std::string trash = TrashFolderFor(path, info.st_dev);
  if (!MakeFolders(trash + "/files") || !MakeFolders(trash + "/info"))
    return Result::Fail(SystemError("no trash folder"));
  const std::string name = path.substr(path.rfind('/') + 1);
  const QByteArray content = TrashInfo(path);
  for (int attempt = 1; attempt < 10000; ++attempt) {
    // Tries name, then name.2, name.3 and so on, up to name.9999.
    const std::string trashed = attempt == 1 ? name : name + "." + std::to_string(attempt);
    const std::string infoPath = trash + "/info/" + trashed + ".trashinfo";
    // The info file is made first and exclusively: it reserves the name.
    UniqueFd fd(::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!fd.valid()) {
      if (errno == EEXIST) continue;
      return Result::Fail(SystemError("cannot write the trash information"));
    }
    if (!WriteAll(fd.get(), content) || !fd.Close()) {
      ::unlink(infoPath.c_str());
      return Result::Fail(SystemError("cannot write the trash information"));
    }
    if (RenameNoReplace(path, trash + "/files/" + trashed)) return Result::Ok();
    // Saved before unlink, which may change errno.
    const int error = errno;
    ::unlink(infoPath.c_str());
    // A file of this name already sits in files/; its info file has been removed again, so the
    // next name is tried.
    if (error == EEXIST) continue;
    errno = error;
    return Result::Fail(SystemError("cannot move to the trash"));
  }
  return Result::Fail(QStringLiteral("no free name in the trash"));
}

}  // namespace tollimar::cleaning
