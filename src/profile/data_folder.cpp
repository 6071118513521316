/*
 * Picks the folder for writable program data: an explicit environment override first, then the
 * program folder when this user may write into it and enter it, then a per-user folder under the
 * XDG data layout, which is created as needed.
 */
#include "profile/data_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace tollimar::profile {
namespace {

std::string WithTrailingSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string UserDataFolder() {
  std::string base = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid and is ignored.
  if (base.empty() || base.front() != '/') {
    const std::string home = Environment("HOME");
    // With neither variable set, the folder falls back under /tmp, giving
    // "/tmp/.local/share/tollimar/".
    base = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
  }
  return WithTrailingSlash(base) + "tollimar/";
}

}  // namespace

std::string DataFolderFor(const std::string& program_folder) {
  if (const std::string home = Environment("TOLLIMAR_HOME"); !home.empty()) return WithTrailingSlash(home);
  if (!program_folder.empty() && access(program_folder.c_str(), W_OK | X_OK) == 0) {
    return WithTrailingSlash(program_folder);
  }
  const std::string folder = UserDataFolder();
  // A failure to create the folder is ignored and the path is returned anyway.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

}  // namespace tollimar::profile
