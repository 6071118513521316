/*
 * Implements the temporary test tree. The root is the QTemporaryDir path in the file system's
 * encoding plus a trailing "/". Every helper appends a relative name to it, and Write and Folder
 * create missing parent folders first. The destructor walks the tree depth-first, without
 * following links, and makes each entry writable before removing it. This clears read-only files
 * and folders that a test left behind, whatever their names' encoding.
 */
#include "file_tree.h"

#include <QFile>

#include <fcntl.h>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tollimar::cleaning::test {
namespace {

// Starts searching at index 1 so the leading "/" of an absolute path never yields an empty prefix;
// each prefix up to a slash is created and errors such as an existing folder are ignored.
// "/t/x/a/b.txt" makes /t, /t/x and /t/x/a but not b.txt, which is why Folder appends a "/".
void MakeParents(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    ::mkdir(path.substr(0, slash).c_str(), 0755);
}

// The chmod gives the owner full access, so entries a test made read-only can still be removed or
// entered; a non-zero return from remove ends the walk.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  ::chmod(path, 0700);
  return ::remove(path);
}

}  // namespace

FileTree::FileTree() : root_(QFile::encodeName(dir_.path()).toStdString() + "/") {}

// FTW_DEPTH visits a folder's contents before the folder, so remove only meets folders that are
// already empty; FTW_PHYS removes links themselves instead of their targets.
FileTree::~FileTree() { ::nftw(root_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS); }

std::string FileTree::Write(const std::string& relative, const std::string& content) {
  const std::string path = Path(relative);
  MakeParents(path);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

std::string FileTree::Sized(const std::string& relative, int64_t size) {
  const std::string path = Write(relative, "");
  // Growing an empty file with truncate stores no data; on failure an empty string is returned
  // instead of the path.
  if (::truncate(path.c_str(), size) != 0) return {};
  return path;
}

std::string FileTree::Folder(const std::string& relative) {
  const std::string path = Path(relative);
  MakeParents(path + "/");
  return path;
}

void FileTree::SetModified(const std::string& relative, int64_t seconds) {
  // Index 0 is the access time and index 1 the modification time; both get the same value.
  const timespec times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ::utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

void FileTree::SetModifiedNs(const std::string& relative, int64_t nanoseconds) {
  // Splits into whole seconds and the rest, e.g. 1500000000 becomes {1, 500000000}.
  const timespec at{static_cast<time_t>(nanoseconds / 1000000000), static_cast<long>(nanoseconds % 1000000000)};
  const timespec times[2] = {at, at};
  ::utimensat(AT_FDCWD, Path(relative).c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string FileTree::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool FileTree::Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace tollimar::cleaning::test
