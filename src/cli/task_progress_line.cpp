/*
 * Builds one progress text per call from the task's row, state and work counters, with the speed
 * and time left taken from a meter kept across calls.
 */
#include "cli/task_progress_line.h"

#include "tasks/format_size.h"

namespace tollimar::cli {

QString TaskProgressLine::Text(const TzelTaskItem& task) {
  if (!StateShowsProgress(task.State)) return {};
  // Measure runs before the WorkMax check, so the meter is fed even while the total is unknown.
  const ProgressRate rate = meter_.Measure(task);
  QString line = QStringLiteral("[%1] %2").arg(task.Row).arg(StateName(task.State));
  if (task.WorkMax < 1) return line;
  const double fraction = static_cast<double>(task.WorkPos) / static_cast<double>(task.WorkMax);
  // The cast truncates: for example, 999 of 1000 shows 99%.
  line += QStringLiteral(" %1%").arg(static_cast<int>(fraction * 100));
  const bool converting = task.State == TaskState::Converting;
  if (!converting) line += QStringLiteral(" %1/%2").arg(FormatSize(task.WorkPos), FormatSize(task.WorkMax));
  if (!converting && rate.unitsPerSecond > 0) line += QLatin1Char(' ') + SpeedText(rate.unitsPerSecond);
  const QString left = DurationText(rate.secondsLeft);
  if (!left.isEmpty()) line += QStringLiteral(" %1 left").arg(left);
  return line;
}

}  // namespace tollimar::cli
