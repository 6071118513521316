/*
 * Ties a run log to the command-line output: an observer is registered at construction and removed
 * on destruction by the id AddObserver returned.
 */
#include "cli/run_log_printer.h"

#include "cli/output.h"

#include <QJsonObject>

namespace tollimar::cli {

RunLogPrinter::RunLogPrinter(RunLog& log, bool json) : log_(log) {
  RunLog::Observer observer;
  // Only json is captured, so the callback never touches the printer itself.
  observer.appended = [json](const QStringList& lines) {
    for (const QString& line : lines) {
      if (json)
        PrintJson(QJsonObject{{QStringLiteral("log"), line}});
      else
        PrintLine(line);
    }
  };
  observer_ = log_.AddObserver(std::move(observer));
}

RunLogPrinter::~RunLogPrinter() { log_.RemoveObserver(observer_); }

}  // namespace tollimar::cli
