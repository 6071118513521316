/*
 * Writes whole lines to stdout and stderr under one mutex, and tracks whether an unterminated
 * progress line is on stdout, so that any other line erases it first.
 */
#include "cli/output.h"

#include <QJsonDocument>

#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace tollimar::cli {
namespace {

// Guards stdout/stderr and the progress-line flag.
std::mutex g_output_lock;
bool g_progress_shown = false;

void ClearProgressLocked() {
  if (!g_progress_shown) return;
  // A carriage return and the erase-to-end-of-line escape remove the progress text in place.
  std::fputs("\r\033[K", stdout);
  g_progress_shown = false;
}

void WriteLine(std::FILE* stream, const QByteArray& utf8) {
  std::lock_guard<std::mutex> lock(g_output_lock);
  ClearProgressLocked();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void PrintLine(const QString& line) { WriteLine(stdout, line.toUtf8()); }

void PrintError(const QString& line) {
  // stdout is flushed before stderr is written, so the two streams keep their order on a shared
  // terminal.
  std::fflush(stdout);
  WriteLine(stderr, line.toUtf8());
}

void PrintJson(const QJsonObject& object) {
  WriteLine(stdout, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

bool StdoutIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

void PrintProgressLine(const QString& line) {
  std::lock_guard<std::mutex> lock(g_output_lock);
  const QByteArray utf8 = line.toUtf8();
  std::fputs("\r\033[K", stdout);
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
  std::fflush(stdout);
  // No newline is written; the flag tells the next line or clear to erase this one.
  g_progress_shown = true;
}

void ClearProgressLine() {
  std::lock_guard<std::mutex> lock(g_output_lock);
  ClearProgressLocked();
  std::fflush(stdout);
}

}  // namespace tollimar::cli
