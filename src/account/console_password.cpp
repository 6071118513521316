#include "account/console_password.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tollimar::account {
namespace {

// Turns the terminal's echo off for its lifetime (when it was on).
class EchoOff {
 public:
  EchoOff() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0 || !(saved_.c_lflag & ECHO)) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~EchoOff() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  termios saved_{};
  bool active_ = false;
};

// Reads byte by byte, so that each call takes exactly one line and leaves
// the next for the next call.
std::optional<QByteArray> ReadLine() {
  QByteArray line;
  for (;;) {
    char byte = 0;
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
    if (byte == '\n') break;
    line.append(byte);
  }
  if (line.endsWith('\r')) line.chop(1);
  return line;
}

}  // namespace

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

std::optional<QString> ReadSecretLine(const QString& prompt) {
  std::optional<QByteArray> line;
  if (StandardInputIsTerminal()) {
    // Echo goes off before the prompt shows, so nothing typed after the
    // prompt is echoed (or flushed away with the switch).
    const EchoOff echoOff;
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    line = ReadLine();
  } else {
    line = ReadLine();
  }
  if (!line) return std::nullopt;
  return QString::fromUtf8(*line);
}

}  // namespace tollimar::account
