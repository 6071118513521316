#pragma once

#include "platform/result.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tollimar::cleaning {

// The two steps of an overwrite pass, for a caller (a test) that watches or
// replaces them: writing one block at an offset, and flushing the pass to
// the device. An empty step is the real call (pwrite, fsync).
struct ShredSteps {
  std::function<bool(int fd, const char* data, size_t size, off_t offset)> write;
  std::function<bool(int fd)> sync;
};

// Overwrites the whole file `passes` + 1 times with the pattern "01" (each
// pass flushed to the device), renames it to a random number from 0 to
// 99999 in its folder and deletes it. Ok when the file, under its new name,
// was deleted; otherwise the reason. A read-only file (no write permission
// for anyone) is refused, also for root. A stop request ends the work after
// the block being written; failures and stops leave the file as far as the
// work had come.
Result ShredFile(const std::string& path, int passes, std::stop_token stop = {});

// ShredFile with the number of the new name given and the steps of a pass.
Result ShredFileTo(const std::string& path, int passes, uint32_t newName,
                   std::stop_token stop = {}, const ShredSteps& steps = {});

// Shreds many files in order, each with one pass parameter as the program
// does; a failure does not stop the others, a stop request does.
// `onFile` (may be empty) is told of each file as it is done.
struct ShredOutcome {
  std::string path;
  Result result = Result::Ok();
};
std::vector<ShredOutcome> ShredFiles(const std::vector<std::string>& paths, std::stop_token stop,
                                     const std::function<void(const ShredOutcome&)>& onFile = {});

// The main window's message for a file that could not be shredded: the
// path immediately followed by "is error".
QString ShredErrorText(const QString& path);

}  // namespace tollimar::cleaning
