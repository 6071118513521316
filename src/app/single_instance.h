#pragma once

#include <QString>

namespace tollimar {

// The name the running instance is known by; its lock file is named after it.
inline constexpr char kSingleInstanceName[] = "TollimarEvent20090123";

// One running instance of the windowed program per user session. The first
// instance holds an exclusive flock() on a lock file named after
// kSingleInstanceName in the runtime folder and writes its process id into
// it; a second instance finds the lock taken and ends. The kernel drops the
// lock when the holder ends, however it ends, so a start after the first
// instance ended (or crashed) works.
class SingleInstance {
 public:
  // $XDG_RUNTIME_DIR/TollimarEvent20090123.lock, or in the temp folder (with
  // the user id in the name, as that folder is shared) when there is no
  // runtime folder.
  static QString DefaultLockPath();

  explicit SingleInstance(const QString& lock_path = DefaultLockPath());
  ~SingleInstance();  // releases the lock
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when another instance holds the lock. When the lock file cannot be
  // opened at all (no writable runtime or temp folder) the program starts:
  // refusing every start would be worse than allowing a second one.
  bool AnotherInstanceRuns() const { return another_runs_; }

 private:
  int fd_ = -1;
  bool another_runs_ = false;
};

}  // namespace tollimar
