/*
 * Turns the outcome of a command-line sign-in into an exit code. A usage error goes through
 * UsageError, and a failed sign-in is printed and gives kExitFailed. Success gives no code, so the
 * command goes on.
 */
#include "cli/account_sign_in.h"

#include "cli/exit_codes.h"
#include "cli/options.h"
#include "cli/output.h"

namespace tollimar::cli {

namespace {

// Used by the account overload; the parser overload repeats this mapping so it can also report the
// account.
std::optional<int> ExitCodeOf(const CommandContext& context, const account::CommandLineSignIn& signIn) {
  if (!signIn.usageError.isEmpty()) return UsageError(context, signIn.usageError);
  if (!signIn.signedIn()) {
    PrintError(signIn.failure);
    return kExitFailed;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> SignInOrExitCode(const CommandContext& context, const account::AccountCredentials& account,
                                    CookieStore& store) {
  return ExitCodeOf(context, account::SignInWithAccount(account, store));
}

std::optional<int> SignInOrExitCode(const CommandContext& context, const QCommandLineParser& parser,
                                    CookieStore& store, account::AccountCredentials* signedInAs) {
  const account::CommandLineSignIn signIn = account::SignInFromCommandLine(parser, store);
  if (!signIn.usageError.isEmpty()) return UsageError(context, signIn.usageError);
  if (!signIn.signedIn()) {
    PrintError(signIn.failure);
    return kExitFailed;
  }
  // Only a successful sign-in reports the account used.
  if (signedInAs) *signedInAs = signIn.account;
  return std::nullopt;
}

}  // namespace tollimar::cli
