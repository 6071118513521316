#pragma once

namespace tollimar::cleaning {

// "Scan for same name" or "Scan for same byte".
enum class ScanMode { Name, Content };

// The file classes of the "Scan Filter" choice.
enum class FileClass { Video, Music, Pictures, Documents, Zero, AllFiles };

// Every control of the cleaner's options page.
struct ScanOptions {
  ScanMode mode = ScanMode::Name;
  FileClass fileClass = FileClass::Video;
  bool sameDate = false;          // "Same date"
  bool sameSize = false;          // "Same size"
  bool sizeLimit = false;         // "When files size less than" N "KB"
  int sizeLimitKb = 1024;        // N, 1 to 1000000
  bool skipZero = false;          // "Skip zero-size files"
  bool protectSystem = true;      // "Protect system folders"
  bool protectSystemFiles = true;  // "Protect other system files (*.sys,*.ocx,*.drv,*.dll)"
};

inline constexpr int MinSizeLimitKb = 1;
inline constexpr int MaxSizeLimitKb = 1000000;

// Restores the reset values; "Skip zero-size files" and both protections
// keep the state the user gave them.
void ResetOptions(ScanOptions& options);

// What choosing "Zero-size files" does to the other controls: it unchecks
// "Skip zero-size files" and selects "Scan for same byte".
void ChooseZeroSizeClass(ScanOptions& options);

}  // namespace tollimar::cleaning
