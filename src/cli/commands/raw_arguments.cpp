/*
 * RawArguments recovers the exact bytes of positional arguments by reading the process's own
 * command line, split at NUL bytes. For each argument it searches forward from just past the
 * previous match for a word that decodes to the same text. Searching only forward keeps repeated
 * arguments paired with their own occurrences. An argument with no match is encoded from its text.
 */
#include "cli/commands/raw_arguments.h"

#include <QFile>

#include <fstream>
#include <iterator>

namespace tollimar::cli {
namespace {

std::vector<std::string> ProcessCommandLine() {
  // Each word in /proc/self/cmdline ends with a NUL byte, so the loop below captures the last word
  // too. If the file cannot be read, the list is empty and every argument falls back to its
  // encoded text.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
    words.push_back(all.substr(start, end - start));
  return words;
}

}  // namespace

std::vector<std::string> RawArguments(const QStringList& arguments) {
  const std::vector<std::string> words = ProcessCommandLine();
  std::vector<std::string> raw;
  size_t next = 1;  // the program's own name is no argument
  for (const QString& argument : arguments) {
    size_t found = next;
    while (found < words.size() &&
           QString::fromLocal8Bit(words[found].data(), static_cast<qsizetype>(words[found].size())) != argument)
      ++found;
    if (found < words.size()) {
      raw.push_back(words[found]);
      next = found + 1;
    } else {
      raw.push_back(QFile::encodeName(argument).toStdString());
    }
  }
  return raw;
}

}  // namespace tollimar::cli
