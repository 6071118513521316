/*
 * Maps registry keys onto sections of a ProfileFile, with value names as keys and DWORDs written
 * and parsed as decimal text.
 */
#include "platform/registry_store.h"

#include "platform/program_folder.h"

#include <QFile>

namespace tollimar {

RegistryStore::RegistryStore() : RegistryStore(InDataFolder(QStringLiteral("Tollimar.reg"))) {}

RegistryStore::RegistryStore(QString path) : file_(std::move(path)) {}

bool RegistryStore::CanOpenForWriting() const {
  QFile file(file_.path());
  // Append mode creates a missing file without truncating an existing one; the QFile closes when
  // it goes out of scope.
  return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool RegistryStore::KeyExists(const QString& key) const { return file_.HasSection(key); }

std::optional<QString> RegistryStore::ReadString(const QString& key, const QString& name) const {
  return file_.Value(key, name);
}

std::optional<quint32> RegistryStore::ReadDword(const QString& key, const QString& name) const {
  const std::optional<QString> text = file_.Value(key, name);
  if (!text) return std::nullopt;
  bool ok = false;
  // Unlike ReadInt, the whole text must be a base-10 unsigned number: "12abc", "-1" or
  // "4294967296" give nullopt.
  const quint32 value = text->toUInt(&ok);
  return ok ? std::optional<quint32>(value) : std::nullopt;
}

bool RegistryStore::WriteString(const QString& key, const QString& name, const QString& data) {
  return file_.WriteString(key, name, data);
}

bool RegistryStore::WriteDword(const QString& key, const QString& name, quint32 data) {
  return file_.WriteString(key, name, QString::number(data));
}

QList<QPair<QString, QString>> RegistryStore::Values(const QString& key) const { return file_.Entries(key); }

// Backslash is the separator, so deleting "K" also removes "K\Sub" but not "KSub".
bool RegistryStore::DeleteKey(const QString& key) { return file_.DeleteSectionTree(key, QLatin1Char('\\')); }

}  // namespace tollimar
