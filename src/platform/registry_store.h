#pragma once

#include "platform/profile_file.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tollimar {

// The program's registry: the profile file "Tollimar.reg" in the program
// folder. A key path such as "SOFTWARE\tollimar\Log" is a section of that
// name; its values are the section's keys. Names compare without regard to
// letter case, as in the system registry. Numbers (DWORD values) are stored
// in decimal. Every failure is silent: reads give nothing, writes give false.
class RegistryStore {
 public:
  // The store in the current program folder.
  RegistryStore();
  explicit RegistryStore(QString path);

  const QString& path() const { return file_.path(); }

  // Whether the store can be opened for writing (the file is created when
  // missing). Fails where the program folder and the file are read-only,
  // as opening the machine-wide key with write access fails for ordinary
  // users.
  bool CanOpenForWriting() const;

  // Whether a key holds anything (a key without values does not exist here).
  bool KeyExists(const QString& key) const;
  std::optional<QString> ReadString(const QString& key, const QString& name) const;
  std::optional<quint32> ReadDword(const QString& key, const QString& name) const;
  bool WriteString(const QString& key, const QString& name, const QString& data);
  bool WriteDword(const QString& key, const QString& name, quint32 data);
  // Value names and data in enumeration order (the order they were added).
  QList<QPair<QString, QString>> Values(const QString& key) const;
  // Deletes the key with all its values and subkeys.
  bool DeleteKey(const QString& key);

 private:
  ProfileFile file_;
};

}  // namespace tollimar
