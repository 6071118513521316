#pragma once

namespace tollimar::cli {

// Exit codes of tollimar-cli; scripts rely on them.
enum ExitCode : int {
  kExitOk = 0,            // the work succeeded
  kExitFailed = 1,        // the work was tried and failed
  kExitUsage = 2,         // the command line was wrong
  kExitInterrupted = 130  // stopped by SIGINT/SIGTERM
};

}  // namespace tollimar::cli
