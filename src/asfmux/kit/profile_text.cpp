#include "kit/profile_text.h"

#include "kit/errno_result.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tollimar::mux {

namespace {

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}

// The section name of a header line "[name]", or nothing.
std::optional<std::string> SectionOf(const std::string& line) {
  const std::string trimmed = Trim(line);
  if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return std::nullopt;
  return Trim(trimmed.substr(1, trimmed.size() - 2));
}

// The key of a line "key=value", or nothing.
std::optional<std::string> KeyOf(const std::string& line) {
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string key = Trim(line.substr(0, equals));
  if (key.empty() || key[0] == ';') return std::nullopt;
  return key;
}

void ModuleAnchor() {}

}  // namespace

HRESULT ProfileText::Load(const std::string& path, ProfileText* text) {
  *text = ProfileText();
  std::ifstream in(path, std::ios::binary);
  if (!in) return access(path.c_str(), F_OK) == 0 ? HresultFromErrno(EACCES) : S_OK;
  std::stringstream content;
  content << in.rdbuf();
  const std::string all = content.str();
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find('\n', start);
    if (end == std::string::npos) {
      text->lines_.push_back(all.substr(start));
      text->ends_with_newline_ = false;
      break;
    }
    text->lines_.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return S_OK;
}

HRESULT ProfileText::Save(const std::string& path) const {
  const std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return HresultFromErrno(errno);
    for (size_t i = 0; i < lines_.size(); ++i) {
      out << lines_[i];
      if (i + 1 < lines_.size() || ends_with_newline_) out << '\n';
    }
    out.flush();
    if (!out) {
      const int error = errno;
      std::remove(temporary.c_str());
      return HresultFromErrno(error);
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temporary.c_str());
    return HresultFromErrno(error);
  }
  return S_OK;
}

size_t ProfileText::FindSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionOf(lines_[i]);
    if (name && SameName(*name, section)) return i;
  }
  return std::string::npos;
}

size_t ProfileText::SectionEnd(size_t header) const {
  size_t i = header + 1;
  while (i < lines_.size() && !SectionOf(lines_[i])) ++i;
  return i;
}

std::optional<std::string> ProfileText::Value(const std::string& section, const std::string& key) const {
  const size_t header = FindSection(section);
  if (header == std::string::npos) return std::nullopt;
  const size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    const auto name = KeyOf(lines_[i]);
    if (name && SameName(*name, key)) return Trim(lines_[i].substr(lines_[i].find('=') + 1));
  }
  return std::nullopt;
}

void ProfileText::SetValue(const std::string& section, const std::string& key, const std::string& value) {
  const std::string line = key + "=" + value;
  size_t header = FindSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + section + "]");
    lines_.push_back(line);
    ends_with_newline_ = true;
    return;
  }
  const size_t end = SectionEnd(header);
  size_t last_content = header;
  for (size_t i = header + 1; i < end; ++i) {
    const auto name = KeyOf(lines_[i]);
    if (name && SameName(*name, key)) {
      lines_[i] = line;
      return;
    }
    if (!Trim(lines_[i]).empty()) last_content = i;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last_content + 1), line);
}

bool ProfileText::RemoveSectionTree(const std::string& section) {
  bool removed = false;
  size_t i = 0;
  while (i < lines_.size()) {
    const auto name = SectionOf(lines_[i]);
    const bool below = name && name->size() > section.size() && (*name)[section.size()] == '\\' &&
                       SameName(name->substr(0, section.size()), section);
    if (name && (SameName(*name, section) || below)) {
      const size_t end = SectionEnd(i);
      // The blank line that set a last section apart goes with it.
      const size_t from = (end == lines_.size() && i > 0 && Trim(lines_[i - 1]).empty()) ? i - 1 : i;
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.begin() + static_cast<std::ptrdiff_t>(end));
      i = from;
      removed = true;
    } else {
      ++i;
    }
  }
  return removed;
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
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
  }
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace tollimar::mux
