/*
 * Keeps a profile file as a vector of raw lines, each still holding its own line break, so ToBytes
 * gives untouched lines back exactly. SectionNameOf recognises headers, KeySeparator and KeyOf
 * recognise key lines, and FindSection, SectionEnd and FindKey turn names into line indexes. A
 * section spans from its header to the next header or to the end. Edits replace, insert or erase
 * whole strings at those indexes, so an index found before an edit is stale after it.
 */
#include "profile/profile_lines.h"

#include <algorithm>

namespace tollimar::profile {
namespace {

// Counting "\r" and "\n" as blank strips a line's own break together with the spaces around names
// and values.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Only ASCII letters fold; the UTF-8 bytes of other letters compare exactly, so "Ä" and "ä" are
// different names.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

std::optional<std::string_view> SectionNameOf(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  // Without a "]" the name runs to the end of the line; "[ Main ] ; x" has its "]" at 7, so
  // substr(1, 6) gives " Main ", trimmed to "Main".
  const size_t close = trimmed.find(']');
  const size_t end = close == std::string_view::npos ? trimmed.size() : close;
  return Trimmed(trimmed.substr(1, end - 1));
}

bool IsComment(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  return !trimmed.empty() && trimmed.front() == ';';
}

// Position of the "=" that makes this a key line, or npos.
size_t KeySeparator(std::string_view line) {
  // Comments and headers are ruled out first, so "; a=b" and "[a=b]" carry no key.
  if (IsComment(line) || SectionNameOf(line)) return std::string_view::npos;
  const size_t equals = line.find('=');
  // A line such as "=x", whose text before "=" is blank, is not a key line.
  if (equals == std::string_view::npos || Trimmed(line.substr(0, equals)).empty()) return std::string_view::npos;
  return equals;
}

std::optional<std::string_view> KeyOf(std::string_view line) {
  const size_t equals = KeySeparator(line);
  if (equals == std::string_view::npos) return std::nullopt;
  return Trimmed(line.substr(0, equals));
}

// Callers pass only lines that KeyOf accepted, so the separator exists.
std::string_view ValueOf(std::string_view line) { return Trimmed(line.substr(KeySeparator(line) + 1)); }

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A lone "\r" is not an ending, as lines are split only after "\n".
std::string_view EndingOf(std::string_view line) {
  if (EndsWith(line, "\r\n")) return "\r\n";
  if (EndsWith(line, "\n")) return "\n";
  return {};
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// Whether `name` is `root` or lies below it ("root\...").
bool InTree(std::string_view name, std::string_view root) {
  if (SameName(name, root)) return true;
  // "Video\Sub" lies in the tree "video", but "VideoX" does not, because the character right after
  // the root must be a backslash.
  return name.size() > root.size() && name[root.size()] == '\\' && SameName(name.substr(0, root.size()), root);
}

}  // namespace

bool IsValidName(std::string_view name) {
  const std::string_view trimmed = Trimmed(name);
  // The forbidden characters are looked for in the untrimmed name, while the emptiness and ";"
  // checks use the trimmed one, so "  ;x" is refused.
  return !trimmed.empty() && !HasLineBreak(name) && name.find_first_of("=[]") == std::string_view::npos &&
         trimmed.front() != ';';
}

bool IsValidValue(std::string_view value) { return !HasLineBreak(value); }

ProfileLines::ProfileLines(std::string_view bytes) {
  // Each piece ends just after its "\n" and keeps it, and a final piece without one is kept as it
  // is; "a\r\nb" gives "a\r\n" and "b", and empty input gives no lines.
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    lines_.emplace_back(bytes.substr(start, end - start));
    start = end;
  }
}

std::string ProfileLines::ToBytes() const {
  std::string bytes;
  for (const std::string& line : lines_) bytes += line;
  return bytes;
}

int ProfileLines::FindSection(std::string_view section) const {
  const std::string_view wanted = Trimmed(section);
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionNameOf(lines_[i]);
    if (name && SameName(*name, wanted)) return static_cast<int>(i);
  }
  return -1;
}

int ProfileLines::SectionEnd(int header) const {
  // For the last section this returns the line count.
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && !SectionNameOf(lines_[i])) ++i;
  return static_cast<int>(i);
}

int ProfileLines::FindKey(int header, std::string_view key) const {
  const std::string_view wanted = Trimmed(key);
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const auto name = KeyOf(lines_[static_cast<size_t>(i)]);
    if (name && SameName(*name, wanted)) return i;
  }
  return -1;
}

bool ProfileLines::HasSection(std::string_view section) const { return FindSection(section) >= 0; }

std::optional<std::string> ProfileLines::Value(std::string_view section, std::string_view key) const {
  const int header = FindSection(section);
  if (header < 0) return std::nullopt;
  const int line = FindKey(header, key);
  if (line < 0) return std::nullopt;
  return std::string(ValueOf(lines_[static_cast<size_t>(line)]));
}

std::vector<std::pair<std::string, std::string>> ProfileLines::Entries(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> entries;
  const int header = FindSection(section);
  if (header < 0) return entries;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    const std::string& line = lines_[static_cast<size_t>(i)];
    const auto key = KeyOf(line);
    if (!key) continue;
    // The linear scan keeps only the first spelling and value of a repeated key.
    const bool seen =
        std::any_of(entries.cbegin(), entries.cend(), [&](const auto& entry) { return SameName(entry.first, *key); });
    if (!seen) entries.emplace_back(std::string(*key), std::string(ValueOf(line)));
  }
  return entries;
}

std::vector<std::string> ProfileLines::Sections() const {
  std::vector<std::string> names;
  for (const std::string& line : lines_) {
    const auto name = SectionNameOf(line);
    if (!name) continue;
    const bool seen =
        std::any_of(names.cbegin(), names.cend(), [&](const std::string& known) { return SameName(known, *name); });
    if (!seen) names.emplace_back(*name);
  }
  return names;
}

// New lines copy the first ending found in the file, so a "\r\n" file stays "\r\n"; a file with no
// terminated line gets "\n".
std::string ProfileLines::LineBreak() const {
  for (const std::string& line : lines_) {
    const std::string_view ending = EndingOf(line);
    if (!ending.empty()) return std::string(ending);
  }
  return "\n";
}

// Needed before anything is placed after a line that lacks a break, since otherwise the new text
// would join that line.
void ProfileLines::EnsureTerminated(int line) {
  if (line < 0 || static_cast<size_t>(line) >= lines_.size()) return;
  std::string& text = lines_[static_cast<size_t>(line)];
  if (EndingOf(text).empty()) text += LineBreak();
}

void ProfileLines::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string lineBreak = LineBreak();
  const std::string entry = std::string(Trimmed(key)) + '=' + std::string(Trimmed(value));
  const int header = FindSection(section);
  if (header < 0) {
    // For a new section, the last line is terminated, then a blank separator line is added unless
    // the file is empty or already ends blank; the lines "a=1" (unterminated) become
    // "a=1\n\n[S]\nk=v\n".
    EnsureTerminated(static_cast<int>(lines_.size()) - 1);
    if (!lines_.empty() && !Trimmed(lines_.back()).empty()) lines_.push_back(lineBreak);
    lines_.push_back('[' + std::string(Trimmed(section)) + ']' + lineBreak);
    lines_.push_back(entry + lineBreak);
    return;
  }
  const int existing = FindKey(header, key);
  if (existing >= 0) {
    std::string& line = lines_[static_cast<size_t>(existing)];
    // Everything up to the "=" and the spaces or tabs after it is kept, the rest is replaced and
    // the old ending is restored; "Key = old\r\n" set to "new" becomes "Key = new\r\n".
    size_t valueStart = KeySeparator(line) + 1;
    while (valueStart < line.size() && (line[valueStart] == ' ' || line[valueStart] == '\t')) ++valueStart;
    const std::string ending(EndingOf(line));
    line = line.substr(0, valueStart) + std::string(Trimmed(value)) + ending;
    return;
  }
  // The key goes after the section's last non-blank line, so the blank lines before the next
  // header stay below it; a section with only its header gets the key right after the header.
  int last = header;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (!Trimmed(lines_[static_cast<size_t>(i)]).empty()) last = i;
  // This terminates the section's last line when it is the file's unterminated final line.
  EnsureTerminated(last);
  lines_.insert(lines_.begin() + last + 1, entry + lineBreak);
}

// The range is half-open: `to` is kept.
void ProfileLines::EraseLines(int from, int to) {
  lines_.erase(lines_.begin() + from, lines_.begin() + to);
}

bool ProfileLines::RemoveKey(std::string_view section, std::string_view key) {
  const int header = FindSection(section);
  const int line = header < 0 ? -1 : FindKey(header, key);
  if (line < 0) return false;
  EraseLines(line, line + 1);
  return true;
}

bool ProfileLines::RemoveSection(std::string_view section) {
  const int header = FindSection(section);
  if (header < 0) return false;
  EraseLines(header, SectionEnd(header));
  return true;
}

bool ProfileLines::RemoveSectionTree(std::string_view section) {
  const std::string_view root = Trimmed(section);
  bool removed = false;
  int i = 0;
  while (static_cast<size_t>(i) < lines_.size()) {
    const auto name = SectionNameOf(lines_[static_cast<size_t>(i)]);
    if (!name || !InTree(*name, root)) {
      ++i;
      continue;
    }
    const int end = SectionEnd(i);
    // The blank line that set a last section apart goes with it.
    const bool last = static_cast<size_t>(end) == lines_.size();
    const int from = (last && i > 0 && Trimmed(lines_[static_cast<size_t>(i) - 1]).empty()) ? i - 1 : i;
    EraseLines(from, end);
    // The lines after the erased range have moved down to `from`, so scanning resumes there and
    // nested or following sections are still seen.
    i = from;
    removed = true;
  }
  return removed;
}

}  // namespace tollimar::profile
