/*
 * Reads and writes one INI file through ProfileText, taking one process-wide mutex for each public
 * call, loading the whole file and answering or editing in memory. Writes go through Modify, which
 * holds that lock across load, edit and save, so two edits never interleave. Load tells a missing
 * file (empty text) from an unusable one (nullopt), so reads fall back to defaults and writes fail
 * without touching the file. Save replaces the file through QSaveFile and commits only after every
 * byte is written.
 */
#include "platform/profile_file.h"

#include <mutex>

#include <QFile>
#include <QSaveFile>

#include <limits>

namespace tollimar {
namespace {

// A function-local static, made on first use and shared by every ProfileFile; std::mutex is not
// recursive, so Load and Save must never take it, since Modify calls them while holding it.
std::mutex& ProfileLock() {
  static std::mutex lock;
  return lock;
}

// Example: " 12abc" trims to "12abc" and gives 12, "-5x" gives -5, and "abc", "" or "-" give 0.
int LeadingInteger(const QString& text) {
  const QString trimmed = text.trimmed();
  qsizetype i = 0;
  bool negative = false;
  if (i < trimmed.size() && (trimmed[i] == QLatin1Char('-') || trimmed[i] == QLatin1Char('+'))) {
    negative = trimmed[i] == QLatin1Char('-');
    ++i;
  }
  qint64 value = 0;
  for (; i < trimmed.size() && trimmed[i] >= QLatin1Char('0') && trimmed[i] <= QLatin1Char('9'); ++i) {
    value = value * 10 + (trimmed[i].unicode() - '0');
    // Checked after every digit, so the qint64 never exceeds INT_MAX * 10 + 9 and cannot overflow.
    if (value > std::numeric_limits<int>::max()) {
      // Clamps: "99999999999" gives INT_MAX, and "-3000000000" stops at INT_MAX + 1, which negates
      // to INT_MIN and still fits an int.
      value = qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

ProfileFile::ProfileFile(QString path, Access access) : path_(std::move(path)), access_(access) {}

std::optional<ProfileText> ProfileFile::Load() const {
  QFile file(path_);
  // A missing file is an empty text, so reads give defaults and the first write creates the file.
  if (!file.exists()) return ProfileText();
  // The size is checked before opening and again after reading one byte past the limit, so a file
  // that grows in between is still refused.
  if (file.size() > MaxProfileBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.read(MaxProfileBytes + 1);
  if (bytes.size() > MaxProfileBytes || file.error() != QFileDevice::NoError) return std::nullopt;
  return ProfileText(bytes);
}

bool ProfileFile::Save(const ProfileText& text) const {
  QSaveFile file(path_);
  // When no temporary file can be made in the folder, QSaveFile writes straight to the target
  // instead of failing.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Set on the new file before any byte is written to it.
  if (access_ == Access::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    file.cancelWriting();
    return false;
  }
  const QByteArray bytes = text.ToBytes();
  // A short write abandons the save; commit is never reached.
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  // Commit's result is Save's result, so a failed rename or flush reports false.
  return file.commit();
}

// The edit returns whether it changed the text: no change returns true without saving, an
// unreadable file returns false without calling the edit.
template <typename Edit>
bool ProfileFile::Modify(Edit edit) {
  std::lock_guard locker(ProfileLock());
  std::optional<ProfileText> text = Load();
  if (!text) return false;
  if (!edit(*text)) return true;  // nothing changed
  return Save(*text);
}

// Gives nullopt both for an absent key and for a file that exists but cannot be used, so callers'
// defaults cover both.
std::optional<QString> ProfileFile::Value(const QString& section, const QString& key) const {
  std::lock_guard locker(ProfileLock());
  const std::optional<ProfileText> text = Load();
  return text ? text->Value(section, key) : std::nullopt;
}

QString ProfileFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  return Value(section, key).value_or(defaultValue);
}

int ProfileFile::ReadInt(const QString& section, const QString& key, int defaultValue) const {
  const std::optional<QString> value = Value(section, key);
  // A present but non-numeric value such as "abc" gives 0, not the default.
  return value ? LeadingInteger(*value) : defaultValue;
}

bool ProfileFile::HasSection(const QString& section) const {
  std::lock_guard locker(ProfileLock());
  const std::optional<ProfileText> text = Load();
  return text && text->HasSection(section);
}

QList<QPair<QString, QString>> ProfileFile::Entries(const QString& section) const {
  std::lock_guard locker(ProfileLock());
  const std::optional<ProfileText> text = Load();
  return text ? text->Entries(section) : QList<QPair<QString, QString>>();
}

QStringList ProfileFile::Sections() const {
  std::lock_guard locker(ProfileLock());
  const std::optional<ProfileText> text = Load();
  return text ? text->Sections() : QStringList();
}

bool ProfileFile::WriteString(const QString& section, const QString& key, const QString& value) {
  // Checked before the lock, so a refused write never reads the file.
  if (!IsValidProfileName(section) || !IsValidProfileName(key) || !IsValidProfileValue(value)) return false;
  return Modify([&](ProfileText& text) {
    // A key that is absent reads as nullopt and never matches; a value differing only in
    // surrounding white space counts as unchanged and the file is not rewritten.
    if (text.Value(section, key) == value.trimmed()) return false;
    text.SetValue(section, key, value);
    return true;
  });
}

bool ProfileFile::WriteInt(const QString& section, const QString& key, int value) {
  // Example: -7 is stored as "-7", which ReadInt reads back as -7.
  return WriteString(section, key, QString::number(value));
}

bool ProfileFile::DeleteKey(const QString& section, const QString& key) {
  return Modify([&](ProfileText& text) { return text.RemoveKey(section, key); });
}

bool ProfileFile::DeleteSection(const QString& section) {
  return Modify([&](ProfileText& text) { return text.RemoveSection(section); });
}

// Example: "A\B" with separator '\' gives the prefix "A\B\", which removes "a\b" and "A\B\C" but
// keeps "A\BC".
bool ProfileFile::DeleteSectionTree(const QString& section, QChar separator) {
  const QString prefix = section.trimmed() + separator;
  return Modify([&](ProfileText& text) {
    bool changed = false;
    // Sections lists each name once, so RemoveSection is repeated until no section of that name is
    // left.
    for (const QString& name : text.Sections()) {
      if (name.compare(section.trimmed(), Qt::CaseInsensitive) == 0 || name.startsWith(prefix, Qt::CaseInsensitive))
        while (text.RemoveSection(name)) changed = true;
    }
    return changed;
  });
}

}  // namespace tollimar
