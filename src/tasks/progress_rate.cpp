/*
 * Turns a task's progress position into a speed and a time left, then formats both for display.
 * ProgressMeter keeps the row, state, position and time of the first value it saw in the current
 * step, and measures everything against that baseline, so a change of step starts again from zero.
 */
#include "tasks/progress_rate.h"

#include "tasks/format_size.h"

#include <cmath>

namespace tollimar {

bool StateShowsProgress(int state) {
  return state == TaskState::Downloading || state == TaskState::Converting || state == TaskState::Uploading;
}

ProgressRate ProgressMeter::Measure(const TzelTaskItem& task) {
  if (!StateShowsProgress(task.State)) return {};
  const Clock::time_point now = now_();
  if (!started_ || task.Row != row_ || task.State != state_) {
    started_ = true;
    row_ = task.Row;
    state_ = task.State;
    first_pos_ = task.WorkPos;
    start_ = now;
  }
  ProgressRate rate;
  // Whole milliseconds, as a millisecond timer counts them.
  const double seconds = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count() / 1000.0;
  // Below 0.2 s the speed stays 0 (unknown); e.g. 3 000 000 units gained in 1.5 s gives 2 000 000
  // per second, and with WorkMax 9 000 000 at WorkPos 3 000 000 that leaves 3 s.
  if (seconds > 0.2) rate.unitsPerSecond = (task.WorkPos - first_pos_) / seconds;
  if (rate.unitsPerSecond > 0 && task.WorkMax >= 1) rate.secondsLeft = (task.WorkMax - task.WorkPos) / rate.unitsPerSecond;
  return rate;
}

QString SpeedText(double bytesPerSecond) {
  if (!(bytesPerSecond > 0)) return {};
  return FormatSize(static_cast<qint64>(bytesPerSecond)) + QStringLiteral("/s");
}

QString DurationText(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return {};
  // Rounds up, so 59.2 s shows as 01:00 and 3723 s as 1:02:03.
  const qint64 whole = static_cast<qint64>(std::ceil(seconds));
  const qint64 hours = whole / 3600;
  const QString minutesSeconds = QStringLiteral("%1:%2")
                                     .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
                                     .arg(whole % 60, 2, 10, QLatin1Char('0'));
  return hours > 0 ? QString::number(hours) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
}

}  // namespace tollimar
