#pragma once

#include <optional>
#include <string>

#include "kit/com_types.h"
#include "profile/profile_lines.h"

namespace tollimar::mux {

// The registry store file: the profile lines of profile/profile_lines.h
// (shared with the program, so both read and edit the one file alike),
// loaded from and saved to a path.
class ProfileText {
 public:
  // A missing file reads as empty; an unreadable one fails with its code.
  static HRESULT Load(const std::string& path, ProfileText* text);
  // Writes the lines to a new file beside path and moves it over path.
  HRESULT Save(const std::string& path) const;

  std::optional<std::string> Value(const std::string& section, const std::string& key) const {
    return lines_.Value(section, key);
  }
  void SetValue(const std::string& section, const std::string& key, const std::string& value) {
    lines_.SetValue(section, key, value);
  }
  // Removes the section and every section below it ("name\..."); false when none existed.
  bool RemoveSectionTree(const std::string& section) { return lines_.RemoveSectionTree(section); }

  std::string Bytes() const { return lines_.ToBytes(); }

 private:
  profile::ProfileLines lines_;
};

// The folder of the module file itself (TOLLIMAR_HOME when set), with a
// trailing "/".
std::string ModuleProgramFolder();
// The folder the module keeps its registry store in: the program's own data
// folder rule applied to the module's folder.
std::string ModuleDataFolder();
// Path of the module file this code is linked into.
std::string ModuleFilePath();

constexpr const char* kRegistryStoreName = "Tollimar.reg";

}  // namespace tollimar::mux
