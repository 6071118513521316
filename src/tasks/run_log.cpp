/*
 * Keeps the run log's lines under one lock and its observers under a second, recursive lock.
 * Appending or clearing first changes the lines, then notifies every observer while still holding
 * the observer lock. As a result, notifications from different threads never interleave, and an
 * observer may append or register from inside a notification.
 */
#include "tasks/run_log.h"

#include <QRegularExpression>

#include <vector>

namespace tollimar {

// Calls `call` for every observer; an observer that adds or removes observers
// while being notified affects only the observers not yet called.
template <typename Call>
void RunLog::Notify(Call call) {
  // The ids are copied first, so observers added or removed during the calls do not disturb the
  // loop. Each observer is copied before it runs, so it may remove itself safely.
  std::vector<int> ids;
  for (const auto& entry : observers_) ids.push_back(entry.first);
  for (int id : ids) {
    const auto found = observers_.find(id);
    if (found == observers_.end()) continue;
    const Observer observer = found->second;
    call(observer);
  }
}

void RunLog::AppendLine(const QString& text) {
  // A text ending in a line break gives an empty last line, e.g. "done\n" appends "done" and "".
  static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = text.split(lineBreak);
  std::lock_guard notifyGuard(notify_lock_);
  {
    std::lock_guard dataGuard(data_lock_);
    lines_ += lines;
  }
  Notify([&](const Observer& observer) {
    if (observer.appended) observer.appended(lines);
  });
}

void RunLog::Clear() {
  std::lock_guard notifyGuard(notify_lock_);
  {
    std::lock_guard dataGuard(data_lock_);
    lines_.clear();
  }
  Notify([](const Observer& observer) {
    if (observer.cleared) observer.cleared();
  });
}

QStringList RunLog::Lines() const {
  std::lock_guard guard(data_lock_);
  return lines_;
}

int RunLog::LineCount() const {
  std::lock_guard guard(data_lock_);
  return static_cast<int>(lines_.size());
}

int RunLog::AddObserver(Observer observer) {
  std::lock_guard guard(notify_lock_);
  const int id = next_id_++;
  observers_.emplace(id, std::move(observer));
  return id;
}

void RunLog::RemoveObserver(int id) {
  std::lock_guard guard(notify_lock_);
  observers_.erase(id);
}

RunLog& ProgramRunLog() {
  static RunLog log;
  return log;
}

}  // namespace tollimar
