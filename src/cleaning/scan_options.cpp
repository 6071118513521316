#include "cleaning/scan_options.h"

namespace tollimar::cleaning {

void ResetOptions(ScanOptions& options) {
  ScanOptions reset;
  reset.skip_zero = options.skip_zero;
  reset.protect_system = options.protect_system;
  reset.protect_system_files = options.protect_system_files;
  options = reset;
}

void ChooseZeroSizeClass(ScanOptions& options) {
  options.file_class = FileClass::kZero;
  options.skip_zero = false;
  options.mode = ScanMode::kContent;
}

}  // namespace tollimar::cleaning
