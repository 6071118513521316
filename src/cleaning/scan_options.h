#pragma once

namespace tollimar::cleaning {

// "Scan for same name" or "Scan for same byte".
enum class ScanMode { kName, kContent };

// The file classes of the "Scan Filter" choice.
enum class FileClass { kVideo, kMusic, kPictures, kDocuments, kZero, kAllFiles };

// Every control of the cleaner's options page.
struct ScanOptions {
  ScanMode mode = ScanMode::kName;
  FileClass file_class = FileClass::kVideo;
  bool same_date = false;          // "Same date"
  bool same_size = false;          // "Same size"
  bool size_limit = false;         // "When files size less than" N "KB"
  int size_limit_kb = 1024;        // N, 1 to 1000000
  bool skip_zero = false;          // "Skip zero-size files"
  bool protect_system = true;      // "Protect system folders"
  bool protect_system_files = true;  // "Protect other system files (*.sys,*.ocx,*.drv,*.dll)"
};

inline constexpr int kMinSizeLimitKb = 1;
inline constexpr int kMaxSizeLimitKb = 1000000;

// Restores the reset values; "Skip zero-size files" and both protections
// keep the state the user gave them.
void ResetOptions(ScanOptions& options);

// What choosing "Zero-size files" does to the other controls: it unchecks
// "Skip zero-size files" and selects "Scan for same byte".
void ChooseZeroSizeClass(ScanOptions& options);

}  // namespace tollimar::cleaning
