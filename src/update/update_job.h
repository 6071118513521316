#pragma once

#include "platform/job.h"
#include "update/update_check.h"

#include <functional>
#include <memory>

namespace tollimar {

// The update check as a job: the fetch runs on the job's thread, the answer
// reaches `on_result` on the user-interface thread (unless `owner` is gone).
// Cancelling ends the fetch at once; the result is then a failure.
std::unique_ptr<Job> StartUpdateCheck(UiDispatcher& ui, LifetimeToken owner, UpdateCheckRequest request,
                                      std::function<void(Outcome<bool>)> on_result);

}  // namespace tollimar
