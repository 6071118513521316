#pragma once

#include "cli/account_command_line.h"
#include "cli/command_registry.h"

#include <QCommandLineParser>
#include <optional>

namespace tollimar {
class CookieStore;
}

namespace tollimar::cli {

// Signs `store` in with the account the command line names (or the stored
// default). When that fails it prints why and returns the exit code the
// command ends with: 2 when no account is named, 1 when the sign-in failed.
// On success `signedInAs` (when given) receives the account.
std::optional<int> SignInOrExitCode(const CommandContext& context, const QCommandLineParser& parser,
                                    CookieStore& store, account::AccountCredentials* signedInAs = nullptr);

// The same for an account the command has read already.
std::optional<int> SignInOrExitCode(const CommandContext& context, const account::AccountCredentials& account,
                                    CookieStore& store);

}  // namespace tollimar::cli
