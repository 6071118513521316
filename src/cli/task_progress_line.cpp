#include "cli/task_progress_line.h"

#include "tasks/format_size.h"

#include <cmath>

namespace tollimar::cli {
namespace {

bool ShowsProgress(int state) {
  return state == TaskState::Downloading || state == TaskState::Converting || state == TaskState::Uploading;
}

}  // namespace

QString SpeedText(double bytesPerSecond) {
  if (!(bytesPerSecond > 0)) return {};
  return FormatSize(static_cast<qint64>(bytesPerSecond)) + QStringLiteral("/s");
}

QString DurationText(double seconds) {
  if (!(seconds >= 0) || !std::isfinite(seconds)) return {};
  const qint64 whole = static_cast<qint64>(std::ceil(seconds));
  const qint64 hours = whole / 3600;
  const QString minutesSeconds = QStringLiteral("%1:%2")
                                     .arg((whole / 60) % 60, 2, 10, QLatin1Char('0'))
                                     .arg(whole % 60, 2, 10, QLatin1Char('0'));
  return hours > 0 ? QString::number(hours) + QLatin1Char(':') + minutesSeconds : minutesSeconds;
}

QString TaskProgressLine::Text(const TzelTaskItem& task) {
  if (!ShowsProgress(task.State)) return {};
  if (task.Row != row_ || task.State != state_ || !clock_.isValid()) {
    row_ = task.Row;
    state_ = task.State;
    first_pos_ = task.WorkPos;
    clock_.start();
  }
  QString line = QStringLiteral("[%1] %2").arg(task.Row).arg(StateName(task.State));
  if (task.WorkMax < 1) return line;
  const double fraction = static_cast<double>(task.WorkPos) / static_cast<double>(task.WorkMax);
  line += QStringLiteral(" %1%").arg(static_cast<int>(fraction * 100));
  const double seconds = clock_.elapsed() / 1000.0;
  const double rate = seconds > 0.2 ? (task.WorkPos - first_pos_) / seconds : 0;  // units per second
  if (task.State != TaskState::Converting)
    line += QStringLiteral(" %1/%2").arg(FormatSize(task.WorkPos), FormatSize(task.WorkMax));
  if (task.State != TaskState::Converting && rate > 0) line += QLatin1Char(' ') + SpeedText(rate);
  if (rate > 0) {
    const QString left = DurationText((task.WorkMax - task.WorkPos) / rate);
    if (!left.isEmpty()) line += QStringLiteral(" %1 left").arg(left);
  }
  return line;
}

}  // namespace tollimar::cli
