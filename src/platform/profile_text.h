#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

#include "profile/profile_lines.h"

namespace tollimar {

// The lines of one profile (INI) file held in memory, in Qt's types: the
// profile lines of profile/profile_lines.h (which say what a section, key and
// comment are and how edits keep the rest of the file), with names and values
// as UTF-8. Not thread-safe; ProfileFile serialises access to the file itself.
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
  profile::ProfileLines lines_;
};

// Names and values a profile line cannot hold: line breaks anywhere, and for
// names also "=", "[", "]", a leading ";" or nothing but white space. Writes
// of such names or values are refused, because they would split or merge
// lines and change other settings.
bool IsValidProfileName(const QString& name);
bool IsValidProfileValue(const QString& value);

}  // namespace tollimar
