#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tollimar::profile {

// The lines of one profile (INI) file held in memory, with the lookups and
// edits of the profile functions. Used by the program and by the tollmux
// module alike, so it depends on nothing but the standard library; names and
// values are UTF-8.
// - A line whose first non-blank character is "[" opens a section; its name
//   runs to the first "]" (anything after it, such as a comment, is ignored).
// - Section and key names compare without regard to letter case (ASCII
//   letters), and the first matching section or key wins.
// - "key = value" lines: key and value are trimmed of white space.
// - Lines starting with ";" are comments; lines before the first section,
//   blank lines and lines without "=" carry no key.
// - An edit changes, inserts or removes whole lines and leaves every other
//   line byte for byte as it was (line endings, comments, spacing, bytes
//   that are not text).
// Not thread-safe.
class ProfileLines {
 public:
  explicit ProfileLines(std::string_view bytes = {});

  std::string ToBytes() const;

  bool HasSection(std::string_view section) const;
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // Key/value pairs of the section in file order; a repeated key counts once,
  // at its first place.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;
  // Section names in file order, each once.
  std::vector<std::string> Sections() const;

  // Sets the value: rewrites the key's first line in place (keeping its key
  // spelling and its spacing around "="), or adds the key after the last
  // line of the section that is not blank, or adds the section at the end.
  void SetValue(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first line of the key; false when there was none.
  bool RemoveKey(std::string_view section, std::string_view key);
  // Removes the first section of that name with every line up to the next
  // section; false when there was none.
  bool RemoveSection(std::string_view section);
  // Removes every section of that name and every section below it
  // ("name\..."), each with its lines; false when there was none.
  bool RemoveSectionTree(std::string_view section);

 private:
  int FindSection(std::string_view section) const;  // header line or -1
  int SectionEnd(int header) const;                 // the next header line or the line count
  int FindKey(int header, std::string_view key) const;
  void EnsureTerminated(int line);
  std::string LineBreak() const;
  void EraseLines(int from, int to);

  std::vector<std::string> lines_;  // each with its own line break, the last one may lack it
};

// Names and values a profile line cannot hold: line breaks anywhere, and for
// names also "=", "[", "]", a leading ";" or nothing but white space. Writes
// of such names or values must be refused, because they would split or merge
// lines and change other settings.
bool IsValidName(std::string_view name);
bool IsValidValue(std::string_view value);

}  // namespace tollimar::profile
