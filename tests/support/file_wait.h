#pragma once

#include <QString>

#include <functional>

namespace tollimar::test {

// Waits, on file-system notifications rather than by sleeping, until
// `ready()` holds for the file at `path` (checked at once, then whenever the
// file or its folder changes), at most timeout_ms. Returns the last check.
// Runs a local event loop meanwhile.
bool WaitForFile(const QString& path, const std::function<bool()>& ready, int timeout_ms);

}  // namespace tollimar::test
