/*
 * Reads a task file line by line and turns each line into tasks with the same parser set-up and
 * builder that the matching task command uses. TasksOfLine splits a line into words, takes the
 * first word as the command name and parses the rest with a fresh parser. ReadTaskFile gathers the
 * tasks in a local list and appends that list to the caller's only after every line has succeeded.
 */
#include "cli/task_file.h"

#include "cli/task_command_options.h"

#include <QFile>
#include <QProcess>
#include <QTextStream>

namespace tollimar::cli {
namespace {

bool TasksOfLine(const QString& line, QList<TaskPtr>& tasks, QString& error) {
  QStringList words = QProcess::splitCommand(line);
  if (words.isEmpty()) return true;
  const QString name = words.takeFirst();
  TaskCommand command;
  if (!TaskCommandOf(name, command)) {
    error = QStringLiteral("unknown command \"%1\" (download, convert or upload)").arg(name);
    return false;
  }
  QCommandLineParser parser;
  SetUpTaskParser(command, parser);
  // QCommandLineParser skips the first element as the program name, so one program-name word goes
  // before the line's own arguments.
  if (!parser.parse(QStringList{QStringLiteral("tollimar-cli ") + name} + words)) {
    error = name + QStringLiteral(": ") + parser.errorText();
    return false;
  }
  if (!BuildTasks(command, parser, tasks, error)) {
    error = name + QStringLiteral(": ") + error;
    return false;
  }
  return true;
}

}  // namespace

bool ReadTaskFile(const QString& path, QList<TaskPtr>& tasks, QString& error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    error = QStringLiteral("%1: %2").arg(path, file.errorString());
    return false;
  }
  QTextStream stream(&file);
  QList<TaskPtr> read;
  // The counter also counts blank and comment lines, so a message names the line's real place in
  // the file.
  int number = 0;
  while (!stream.atEnd()) {
    ++number;
    const QString line = stream.readLine().trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    QString reason;
    if (!TasksOfLine(line, read, reason)) {
      error = QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(reason);
      return false;
    }
  }
  tasks.append(read);
  return true;
}

}  // namespace tollimar::cli
