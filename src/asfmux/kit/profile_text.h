#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/com_types.h"

namespace tollimar::mux {

// The lines of a profile (INI) file, changed in place: section and key names
// compare without regard to case, the first match wins, and every line that
// is not changed stays exactly as it was.
class ProfileText {
 public:
  // A missing file reads as empty; an unreadable one fails with its code.
  static HRESULT Load(const std::string& path, ProfileText* text);
  // Writes the lines to a new file beside path and moves it over path.
  HRESULT Save(const std::string& path) const;

  std::optional<std::string> Value(const std::string& section, const std::string& key) const;
  void SetValue(const std::string& section, const std::string& key, const std::string& value);
  // Removes the section and every section below it ("name\..."); false when none existed.
  bool RemoveSectionTree(const std::string& section);

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // Index of the section's header line, or npos.
  size_t FindSection(const std::string& section) const;
  // One past the last line of the section whose header is at `header`.
  size_t SectionEnd(size_t header) const;

  std::vector<std::string> lines_;
  bool ends_with_newline_ = true;
};

// The folder the module keeps its registry store in, with a trailing "/":
// TOLLIMAR_HOME when set, otherwise the folder of the module file itself.
std::string ModuleProgramFolder();
// Path of the module file this code is linked into.
std::string ModuleFilePath();

constexpr const char* kRegistryStoreName = "Tollimar.reg";

}  // namespace tollimar::mux
