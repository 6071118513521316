#pragma once

#include "sites/http_client.h"

#include <QString>
#include <QStringList>

#include <mutex>

namespace tollimar::test {

// Records the progress events of a client as lines such as "begin read 10",
// "work read 4", "end read", for comparing their order and figures.
class ProgressLog {
 public:
  void Attach(HttpClient& client) {
    client.OnWorkBegin = [this](HttpClient&, WorkMode mode, std::int64_t expected) {
      Add(QStringLiteral("begin %1 %2").arg(Name(mode)).arg(expected));
    };
    client.OnWork = [this](HttpClient&, WorkMode mode, std::int64_t count) {
      Add(QStringLiteral("work %1 %2").arg(Name(mode)).arg(count));
    };
    client.OnWorkEnd = [this](HttpClient&, WorkMode mode) {
      Add(QStringLiteral("end %1").arg(Name(mode)));
    };
  }

  QStringList Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  // The lines with each run of "work <mode> <count>" folded into its last
  // line; a run whose counts do not rise gets "counts fall" after it.
  QStringList Shape() const {
    QStringList shape;
    qint64 previous = -1;
    for (const QString& line : Lines()) {
      const QStringList words = line.split(' ');
      const bool work = words[0] == QLatin1String("work");
      const bool continues = work && !shape.isEmpty() && shape.last().startsWith("work " + words[1]);
      if (continues) {
        shape.last() = line;
        if (words[2].toLongLong() <= previous) shape.append(QStringLiteral("counts fall"));
      } else {
        shape.append(line);
      }
      previous = work ? words[2].toLongLong() : -1;
    }
    return shape;
  }

 private:
  static QString Name(WorkMode mode) { return mode == WorkMode::Read ? "read" : "write"; }
  void Add(const QString& line) {
    std::lock_guard lock(mutex_);
    lines_.append(line);
  }

  mutable std::mutex mutex_;
  QStringList lines_;
};

}  // namespace tollimar::test
