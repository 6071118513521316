/*
 * Adapts profile::ProfileLines to Qt types: every QString name and value is turned into UTF-8
 * std::string on the way in and back into QString on the way out. All parsing, lookup and in-place
 * editing happens in ProfileLines.
 */
#include "platform/profile_text.h"

namespace tollimar {
namespace {

// QString::toStdString and fromStdString both use UTF-8, which is what makes the file's text
// UTF-8.
std::string Utf8(const QString& text) { return text.toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

bool IsValidProfileName(const QString& name) { return profile::IsValidName(Utf8(name)); }

bool IsValidProfileValue(const QString& value) { return profile::IsValidValue(Utf8(value)); }

// The file's bytes are passed as they are, without decoding, so bytes that are not valid UTF-8
// reach ProfileLines unchanged.
ProfileText::ProfileText(const QByteArray& bytes) : lines_(std::string_view(bytes.constData(), bytes.size())) {}

QByteArray ProfileText::ToBytes() const { return QByteArray::fromStdString(lines_.ToBytes()); }

bool ProfileText::HasSection(const QString& section) const { return lines_.HasSection(Utf8(section)); }

std::optional<QString> ProfileText::Value(const QString& section, const QString& key) const {
  const std::optional<std::string> value = lines_.Value(Utf8(section), Utf8(key));
  // An absent key stays nullopt, apart from an empty value, which converts to an empty QString.
  if (!value) return std::nullopt;
  return FromUtf8(*value);
}

QList<QPair<QString, QString>> ProfileText::Entries(const QString& section) const {
  QList<QPair<QString, QString>> entries;
  // Pairs are appended in the order ProfileLines gives them.
  for (const auto& [key, value] : lines_.Entries(Utf8(section))) entries.append({FromUtf8(key), FromUtf8(value)});
  return entries;
}

QStringList ProfileText::Sections() const {
  QStringList names;
  for (const std::string& name : lines_.Sections()) names.append(FromUtf8(name));
  return names;
}

void ProfileText::SetValue(const QString& section, const QString& key, const QString& value) {
  lines_.SetValue(Utf8(section), Utf8(key), Utf8(value));
}

bool ProfileText::RemoveKey(const QString& section, const QString& key) {
  return lines_.RemoveKey(Utf8(section), Utf8(key));
}

bool ProfileText::RemoveSection(const QString& section) { return lines_.RemoveSection(Utf8(section)); }

}  // namespace tollimar
