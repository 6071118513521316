/*
 * Loads and saves the registry store file as profile lines, and finds where the module lives.
 * dladdr on a function of this module gives the module's file, and that file's folder, or
 * TOLLIMAR_HOME, is the base for the data folder.
 */
#include "kit/profile_text.h"

#include "kit/errno_result.h"
#include "profile/data_folder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tollimar::mux {

namespace {

void ModuleAnchor() {}

}  // namespace

HRESULT ProfileText::Load(const std::string& path, ProfileText* text) {
  *text = ProfileText();
  std::ifstream in(path, std::ios::binary);
  // A file that exists but cannot be opened is reported as EACCES whatever the cause; a missing
  // file loads as empty.
  if (!in) return access(path.c_str(), F_OK) == 0 ? HresultFromErrno(EACCES) : S_OK;
  std::stringstream content;
  content << in.rdbuf();
  text->lines_ = profile::ProfileLines(content.str());
  return S_OK;
}

HRESULT ProfileText::Save(const std::string& path) const {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return HresultFromErrno(errno);
    out << lines_.ToBytes();
    out.flush();
    if (!out) {
      const int error = errno;
      std::remove(temporary.c_str());
      return HresultFromErrno(error);
    }
  }
  // On POSIX the rename replaces path in one step, so readers see the old file or the new one,
  // never a partial one.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    return HresultFromErrno(error);
  }
  return S_OK;
}

std::string ModuleFilePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleAnchor), &info) == 0 || !info.dli_fname) return {};
  char resolved[4096];
  if (realpath(info.dli_fname, resolved)) return resolved;
  return info.dli_fname;
}

std::string ModuleProgramFolder() {
  std::string folder;
  if (const char* home = std::getenv("TOLLIMAR_HOME"); home && *home) {
    folder = home;
  } else {
    folder = ModuleFilePath();
    const size_t slash = folder.rfind('/');
    // Strips the file name: a module at /usr/lib/mux/mod.so gives /usr/lib/mux and then gains a
    // trailing slash below. An empty path gives "./".
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string ModuleDataFolder() { return profile::DataFolderFor(ModuleProgramFolder()); }

}  // namespace tollimar::mux
