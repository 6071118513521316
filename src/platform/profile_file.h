#pragma once

#include "platform/profile_text.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tollimar {

// One profile (INI) file, read and written value by value like the system's
// private profile functions: every call reads the file anew, a missing file,
// section or key reads as the default, and a write changes one line in place
// (or adds one) and keeps every other line of the file byte for byte. The
// first write creates the file, never its folder. Text is UTF-8.
//
// All calls of the process on any profile file are serialised by one lock,
// so a read-modify-write never interleaves with another.
//
// Bad files: a file that is not text, has very long lines or lacks its last
// line break reads as far as it makes sense. A file that cannot be read, or
// is larger than MaxProfileBytes, is never rewritten: the write fails and
// the file stays as it was. Writes go through a temporary file in the same
// folder where the folder allows it, so an interrupted write cannot cut the
// file short.
class ProfileFile {
 public:
  static constexpr qint64 MaxProfileBytes = 16 * 1024 * 1024;

  // Who may read the file once written. OwnerOnly files (those holding
  // secrets) are created readable and writable by their owner alone, and
  // every rewrite puts them back to that, whatever they were before.
  enum class Access { Default, OwnerOnly };

  explicit ProfileFile(QString path, Access access = Access::Default);
  const QString& path() const { return path_; }

  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // The leading decimal integer of the value, as the system's profile
  // function reads it: " 12abc" is 12, "abc" is 0; an absent key gives the
  // default.
  int ReadInt(const QString& section, const QString& key, int defaultValue) const;
  std::optional<QString> Value(const QString& section, const QString& key) const;
  bool HasSection(const QString& section) const;
  QList<QPair<QString, QString>> Entries(const QString& section) const;
  QStringList Sections() const;

  // False when the file could not be read or written, or when the name or
  // value cannot be held by a profile line (see IsValidProfileName).
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInt(const QString& section, const QString& key, int value);
  // Removing what is not there succeeds and leaves the file untouched.
  bool DeleteKey(const QString& section, const QString& key);
  bool DeleteSection(const QString& section);
  // Removes every section whose name is `section` or starts with
  // `section` + `separator` (a registry key with its subkeys).
  bool DeleteSectionTree(const QString& section, QChar separator);

 private:
  std::optional<ProfileText> Load() const;  // nullopt: exists but unusable
  bool Save(const ProfileText& text) const;

  template <typename Edit>
  bool Modify(Edit edit);

  QString path_;
  Access access_;
};

}  // namespace tollimar
