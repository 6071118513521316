/*
 * Applies two option-page actions to ScanOptions: a reset that keeps the zero-size and protection
 * choices, and the settings forced by the zero-size class.
 */
#include "cleaning/scan_options.h"

namespace tollimar::cleaning {

void ResetOptions(ScanOptions& options) {
  ScanOptions reset;
  reset.skipZero = options.skipZero;
  reset.protectSystem = options.protectSystem;
  reset.protectSystemFiles = options.protectSystemFiles;
  options = reset;
}

void ChooseZeroSizeClass(ScanOptions& options) {
  options.fileClass = FileClass::Zero;
  options.skipZero = false;
  options.mode = ScanMode::Content;
}

}  // namespace tollimar::cleaning
