#include "platform/profile_text.h"

#include <algorithm>

namespace tollimar {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

QByteArray TrimmedBytes(const QByteArray& bytes) {
  qsizetype begin = 0;
  qsizetype end = bytes.size();
  while (begin < end && IsBlank(bytes[begin])) ++begin;
  while (end > begin && IsBlank(bytes[end - 1])) --end;
  return bytes.mid(begin, end - begin);
}

std::optional<QString> SectionNameOf(const QByteArray& line) {
  const QByteArray trimmed = TrimmedBytes(line);
  if (!trimmed.startsWith('[')) return std::nullopt;
  qsizetype close = trimmed.indexOf(']');
  if (close < 0) close = trimmed.size();
  return QString::fromUtf8(TrimmedBytes(trimmed.mid(1, close - 1)));
}

bool IsComment(const QByteArray& line) { return TrimmedBytes(line).startsWith(';'); }

// Position of the "=" that makes this a key line, or -1.
qsizetype KeySeparator(const QByteArray& line) {
  if (IsComment(line) || SectionNameOf(line)) return -1;
  const qsizetype equals = line.indexOf('=');
  if (equals < 0 || TrimmedBytes(line.left(equals)).isEmpty()) return -1;
  return equals;
}

std::optional<QString> KeyOf(const QByteArray& line) {
  const qsizetype equals = KeySeparator(line);
  if (equals < 0) return std::nullopt;
  return QString::fromUtf8(TrimmedBytes(line.left(equals)));
}

QString ValueOf(const QByteArray& line) {
  return QString::fromUtf8(TrimmedBytes(line.mid(KeySeparator(line) + 1)));
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool HasLineBreak(const QString& text) {
  return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

}  // namespace

bool IsValidProfileName(const QString& name) {
  const QString trimmed = name.trimmed();
  return !trimmed.isEmpty() && !HasLineBreak(name) && !name.contains(QLatin1Char('=')) &&
         !name.contains(QLatin1Char('[')) && !name.contains(QLatin1Char(']')) &&
         !trimmed.startsWith(QLatin1Char(';'));
}

bool IsValidProfileValue(const QString& value) { return !HasLineBreak(value); }

ProfileText::ProfileText(const QByteArray& bytes) {
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', start);
    end = end < 0 ? bytes.size() : end + 1;
    lines_.append(bytes.mid(start, end - start));
    start = end;
  }
}

QByteArray ProfileText::ToBytes() const {
  QByteArray bytes;
  for (const QByteArray& line : lines_) bytes += line;
  return bytes;
}

int ProfileText::FindSection(const QString& section) const {
  for (int i = 0; i < lines_.size(); ++i) {
    const std::optional<QString> name = SectionNameOf(lines_[i]);
    if (name && SameName(*name, section.trimmed())) return i;
  }
  return -1;
}

int ProfileText::SectionEnd(int header) const {
  int i = header + 1;
  while (i < lines_.size() && !SectionNameOf(lines_[i])) ++i;
  return i;
}

int ProfileText::FindKey(int header, const QString& key) const {
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const std::optional<QString> name = KeyOf(lines_[i]);
    if (name && SameName(*name, key.trimmed())) return i;
  }
  return -1;
}

bool ProfileText::HasSection(const QString& section) const { return FindSection(section) >= 0; }

std::optional<QString> ProfileText::Value(const QString& section, const QString& key) const {
  const int header = FindSection(section);
  if (header < 0) return std::nullopt;
  const int line = FindKey(header, key);
  if (line < 0) return std::nullopt;
  return ValueOf(lines_[line]);
}

QList<QPair<QString, QString>> ProfileText::Entries(const QString& section) const {
  QList<QPair<QString, QString>> entries;
  const int header = FindSection(section);
  if (header < 0) return entries;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const std::optional<QString> key = KeyOf(lines_[i]);
    if (!key) continue;
    const bool seen = std::any_of(entries.cbegin(), entries.cend(),
                                  [&](const auto& entry) { return SameName(entry.first, *key); });
    if (!seen) entries.append({*key, ValueOf(lines_[i])});
  }
  return entries;
}

QStringList ProfileText::Sections() const {
  QStringList names;
  for (const QByteArray& line : lines_) {
    const std::optional<QString> name = SectionNameOf(line);
    if (!name) continue;
    const bool seen = std::any_of(names.cbegin(), names.cend(),
                                  [&](const QString& known) { return SameName(known, *name); });
    if (!seen) names.append(*name);
  }
  return names;
}

QByteArray ProfileText::LineBreak() const {
  for (const QByteArray& line : lines_)
    if (line.endsWith('\n')) return line.endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
  return QByteArray("\n");
}

void ProfileText::EnsureTerminated(int line) {
  if (line >= 0 && line < lines_.size() && !lines_[line].endsWith('\n')) lines_[line] += LineBreak();
}

void ProfileText::SetValue(const QString& section, const QString& key, const QString& value) {
  const QByteArray lineBreak = LineBreak();
  const int header = FindSection(section);
  if (header < 0) {
    EnsureTerminated(static_cast<int>(lines_.size()) - 1);
    if (!lines_.isEmpty() && !TrimmedBytes(lines_.last()).isEmpty()) lines_.append(lineBreak);
    lines_.append('[' + section.trimmed().toUtf8() + ']' + lineBreak);
    lines_.append(key.trimmed().toUtf8() + '=' + value.trimmed().toUtf8() + lineBreak);
    return;
  }
  const int existing = FindKey(header, key);
  if (existing >= 0) {
    QByteArray& line = lines_[existing];
    qsizetype valueStart = KeySeparator(line) + 1;
    while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t')) ++valueStart;
    const QByteArray ending = line.endsWith("\r\n") ? QByteArray("\r\n") : line.endsWith('\n') ? QByteArray("\n") : QByteArray();
    line = line.left(valueStart) + value.trimmed().toUtf8() + ending;
    return;
  }
  int last = header;
  for (int i = header + 1; i < SectionEnd(header); ++i)
    if (!TrimmedBytes(lines_[i]).isEmpty()) last = i;
  EnsureTerminated(last);
  lines_.insert(last + 1, key.trimmed().toUtf8() + '=' + value.trimmed().toUtf8() + lineBreak);
}

bool ProfileText::RemoveKey(const QString& section, const QString& key) {
  const int header = FindSection(section);
  const int line = header < 0 ? -1 : FindKey(header, key);
  if (line < 0) return false;
  lines_.removeAt(line);
  return true;
}

bool ProfileText::RemoveSection(const QString& section) {
  const int header = FindSection(section);
  if (header < 0) return false;
  lines_.remove(header, SectionEnd(header) - header);
  return true;
}

}  // namespace tollimar
