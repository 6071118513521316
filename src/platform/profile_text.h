#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace tollimar {

// The lines of one profile (INI) file held in memory, with the lookups and
// edits of the profile functions:
// - a line "[name]" opens a section; section and key names compare without
//   regard to letter case, and the first matching section or key wins;
// - "key = value" lines: key and value are trimmed of white space;
// - lines starting with ";" are comments; lines before the first section,
//   blank lines and lines without "=" carry no key;
// - an edit changes, inserts or removes whole lines and leaves every other
//   line byte for byte as it was (line endings, comments, spacing, bytes
//   that are not text).
// Not thread-safe; ProfileFile serialises access to the file itself.
class ProfileText {
 public:
  explicit ProfileText(const QByteArray& bytes = {});

  QByteArray ToBytes() const;

  bool HasSection(const QString& section) const;
  std::optional<QString> Value(const QString& section, const QString& key) const;
  // Key/value pairs of the section in file order; a repeated key counts once,
  // at its first place.
  QList<QPair<QString, QString>> Entries(const QString& section) const;
  // Section names in file order, each once.
  QStringList Sections() const;

  // Sets the value: rewrites the key's first line in place (keeping its key
  // spelling and its spacing around "="), or adds the key at the end of the
  // section, or adds the section at the end of the text.
  void SetValue(const QString& section, const QString& key, const QString& value);
  // Removes the first line of the key; false when there was none.
  bool RemoveKey(const QString& section, const QString& key);
  // Removes the first section of that name with every line up to the next
  // section; false when there was none.
  bool RemoveSection(const QString& section);

 private:
  int FindSection(const QString& section) const;  // header line or -1
  int SectionEnd(int header) const;               // the next header line or the line count
  int FindKey(int header, const QString& key) const;
  void EnsureTerminated(int line);
  QByteArray LineBreak() const;

  QList<QByteArray> lines_;  // each with its own line break, the last one may lack it
};

// Names and values a profile line cannot hold: line breaks anywhere, and for
// names also "=", "[", "]", a leading ";" or nothing but white space. Writes
// of such names or values are refused, because they would split or merge
// lines and change other settings.
bool IsValidProfileName(const QString& name);
bool IsValidProfileValue(const QString& value);

}  // namespace tollimar
