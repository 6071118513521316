#pragma once

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace tollimar::test {

// What one run of tollimar-cli left behind. A run that did not finish in
// time keeps exitCode -1.
struct CliRun {
  bool finished = false;
  int exitCode = -1;
  QString out;
  QString err;
  QList<QJsonObject> json;  // each line of out, read as a JSON object
};

// Each non-empty line of a command's output, read as a JSON object (a line
// that is not one gives an empty object).
QList<QJsonObject> JsonLines(const QString& out);

// Starts the built tollimar-cli with args, in environment when one is
// given, else in the test program's own; false if it did not start.
bool StartCli(QProcess& process, const QStringList& args,
              const std::optional<QProcessEnvironment>& environment = std::nullopt);

// Waits up to timeout_ms for a started process and collects what it wrote.
CliRun FinishCli(QProcess& process, int timeout_ms = 30000);

// Runs tollimar-cli with args to the end (at most timeout_ms).
CliRun RunCli(const QStringList& args, const std::optional<QProcessEnvironment>& environment = std::nullopt,
              int timeout_ms = 30000);

}  // namespace tollimar::test
