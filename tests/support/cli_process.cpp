/*
 * Launches the built tollimar-cli for tests and collects its exit code, standard output, standard
 * error and the JSON objects it prints one per line. StartCli and FinishCli split a run so a test
 * can act on the running process between them, and RunCli does both in turn on a local QProcess.
 */
#include "support/cli_process.h"

#include <QJsonDocument>

namespace tollimar::test {

QList<QJsonObject> JsonLines(const QString& out) {
  QList<QJsonObject> objects;
  for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    objects.append(QJsonDocument::fromJson(line.toUtf8()).object());
  return objects;
}

bool StartCli(QProcess& process, const QStringList& args, const std::optional<QProcessEnvironment>& environment) {
  if (environment) process.setProcessEnvironment(*environment);
  process.start(QStringLiteral(TOLLIMAR_CLI), args);
  return process.waitForStarted();
}

CliRun FinishCli(QProcess& process, int timeout_ms) {
  CliRun run;
  run.finished = process.waitForFinished(timeout_ms);
  // An unfinished run keeps the defaults: exitCode -1 and empty out, err and json, since nothing
  // is read.
  if (!run.finished) return run;
  run.exitCode = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  // The output is parsed only after it has all been read, so json has one entry per non-empty line
  // of out.
  run.json = JsonLines(run.out);
  return run;
}

CliRun RunCli(const QStringList& args, const std::optional<QProcessEnvironment>& environment, int timeout_ms) {
  QProcess process;
  // The start result is not checked here: a process that never started makes waitForFinished
  // return false, so the run comes back as unfinished.
  StartCli(process, args, environment);
  return FinishCli(process, timeout_ms);
}

}  // namespace tollimar::test
