#pragma once

// Passwords typed by the user of a command line program: read from standard
// input rather than the command line, where every user of the computer can
// see them in the process list.

#include <QString>

#include <optional>

namespace tollimar::account {

// True when standard input is a terminal.
bool StandardInputIsTerminal();

// One line of standard input, without its line break (and a CR before it).
// On a terminal the prompt is shown on standard error first and the typed
// text is not echoed; otherwise the next line is read without a prompt.
// Nothing at the end of the input or on a read error.
std::optional<QString> ReadSecretLine(const QString& prompt);

}  // namespace tollimar::account
