#pragma once

#include <QString>

#include <memory>

namespace tollimar {

class CookieStore;
class RunnerContext;

// Signing in at the start of a download or an upload step: Logining, the row
// redrawn, the log line "Youtube Logining : USER ...", and a sign-in client
// bound to `cookies` recorded as the task's SignInClient (where it stays until
// the task is released or the upload step ends). True when signed in; a task
// stopped meanwhile does not sign in.
bool SignInForStep(RunnerContext& run, const std::shared_ptr<CookieStore>& cookies, const QString& userName,
                   const QString& password);

// Confirms the viewer's age for the watch page with a second client on the
// same cookie store; the result does not matter.
void ConfirmAgeForDownload(RunnerContext& run, const std::shared_ptr<CookieStore>& cookies, const QString& source);

}  // namespace tollimar
