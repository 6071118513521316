/*
 * Sorts files into the cleaner's classes by the extension of their names, and tells which
 * extensions and folders the protection options leave out. Each test is an exact match of a
 * lower-cased extension or a trimmed path against a fixed list, searched linearly by Contains.
 */
#include "cleaning/file_classes.h"

#include <algorithm>
#include <array>

namespace tollimar::cleaning {
namespace {

// Entries carry the leading dot in lower case, the form FileExtension returns.
constexpr std::string_view kDocuments[] = {".doc", ".dot", ".log", ".ppa", ".pps",
                                           ".ppt", ".pot", ".rft", ".txt", ".wri"};

constexpr std::string_view kPictures[] = {
    ".bmp", ".emf",  ".gif", ".jp2",  ".jpx", ".jpk", ".j2k", ".jpc", ".j2c", ".jpg",
    ".jpeg", ".jpe", ".jif", ".jfif", ".thm", ".pcx", ".dcx", ".pic", ".png", ".psd",
    ".sgi", ".tga",  ".tif", ".tiif", ".wbm", ".wbmp", ".wmf", ".x3f"};

constexpr std::string_view kMusic[] = {".aa",  ".aac", ".aif",    ".au",  ".cda", ".mid",
                                       ".midi", ".rmi", ".mpl",   ".mp2", ".mp3", ".mp3pro",
                                       ".mpa", ".m4a", ".mp4",    ".mp+", ".mpc", ".ra",
                                       ".tta", ".wav", ".wma",    ".ogg"};

constexpr std::string_view kVideo[] = {
    ".avi", ".vob", ".ifo", ".flv",  ".ivf", ".mpg",  ".mpeg", ".mpe", ".m1v",
    ".m2v", ".mpv2", ".mp2v", ".asf", ".ts",  ".tp",   ".tpr",  ".pva", ".pss",
    ".mp4", ".m4v", ".m4p", ".m4b",  ".3gp", ".3gpp", ".3g2",  ".3gp2", ".mov",
    ".qt",  ".amr", ".rm",  ".ram",  ".rmvb", ".rpm", ".wmv",  ".wmp", ".wm"};

constexpr std::string_view kSystemFiles[] = {".sys", ".ocx", ".drv", ".dll"};

constexpr std::string_view kSystemFolders[] = {"/proc", "/sys", "/dev",  "/run",
                                               "/boot", "/usr", "/etc",  "/bin",
                                               "/sbin", "/lib", "/lib64", "/var/lib"};

template <size_t N>
bool Contains(const std::string_view (&list)[N], std::string_view value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

}  // namespace

std::string FileExtension(std::string_view name) {
  // The last dot counts: "archive.tar.gz" gives ".gz", "Photo.JPG" gives ".jpg", and ".bashrc"
  // gives the whole name.
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string extension(name.substr(dot));
  // Only ASCII capitals change; bytes of other encodings pass as they are.
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

bool ExtensionInClass(std::string_view extension, FileClass fileClass) {
  switch (fileClass) {
    // ".mp4" is in both the video and music lists, so it belongs to either class.
    case FileClass::Video: return Contains(kVideo, extension);
    case FileClass::Music: return Contains(kMusic, extension);
    case FileClass::Pictures: return Contains(kPictures, extension);
    case FileClass::Documents: return Contains(kDocuments, extension);
    case FileClass::Zero:
    case FileClass::AllFiles: return true;
  }
  // Reached only for a value outside the named enumerators.
  return false;
}

bool IsSystemFileExtension(std::string_view extension) {
  return Contains(kSystemFiles, extension);
}

bool IsProtectedSystemFolder(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return Contains(kSystemFolders, path);
}

}  // namespace tollimar::cleaning
