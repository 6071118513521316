#pragma once

#include <QTemporaryDir>

#include <cstdint>
#include <string>

namespace tollimar::cleaning::test {

// A temporary folder the test fills with small files; removed afterwards.
class FileTree {
 public:
  FileTree();
  ~FileTree();  // removes names that are not UTF-8 too
  FileTree(const FileTree&) = delete;
  FileTree& operator=(const FileTree&) = delete;
  // The folder with a trailing "/".
  const std::string& root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + relative; }

  // Writes a file (parent folders are made); returns its full path.
  std::string Write(const std::string& relative, const std::string& content);
  // A file of `size` bytes that holds no data (sparse), for large sizes.
  std::string Sized(const std::string& relative, int64_t size);
  std::string Folder(const std::string& relative);
  // Sets the last-write time, seconds since 1970.
  void SetModified(const std::string& relative, int64_t seconds);
  // The same to the nanosecond.
  void SetModifiedNs(const std::string& relative, int64_t nanoseconds);

  static std::string Read(const std::string& path);
  static bool Exists(const std::string& path);

 private:
  QTemporaryDir dir_;
  std::string root_;
};

}  // namespace tollimar::cleaning::test
