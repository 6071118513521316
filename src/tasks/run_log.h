#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <mutex>

namespace tollimar {

// The run log: the lines the runner, the conversion jobs and the capture
// conversion write at each milestone, in order. It lives in memory only and
// adds nothing of its own to a line (no time stamp, no prefix).
//
// Any thread may append; observers are called on the appending thread,
// after the lines are in the log, one notification at a time and in the
// order of the log. Observers may read the log; they must not wait for
// another thread that appends.
class RunLog {
 public:
  struct Observer {
    std::function<void(const QStringList& lines)> appended;  // the new lines
    std::function<void()> cleared;
  };

  RunLog() = default;
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;

  // Adds `text` as new last line(s): a text with line breaks ("\r\n", "\r"
  // or "\n") becomes one line per part.
  void AppendLine(const QString& text);
  void Clear();

  QStringList Lines() const;
  int LineCount() const;

  // Returns an id for RemoveObserver. After RemoveObserver returns, the
  // observer is not called again and may be destroyed.
  int AddObserver(Observer observer);
  void RemoveObserver(int id);

 private:
  template <typename Call>
  void Notify(Call call);

  mutable std::mutex data_lock_;        // guards lines_
  QStringList lines_;
  std::recursive_mutex notify_lock_;     // guards observers_ and orders notifications
  std::map<int, Observer> observers_;
  int next_id_ = 1;
};

// The run log of the program: one per process.
RunLog& ProgramRunLog();

}  // namespace tollimar
