/*
 * Runs CheckForUpdate as a job: the request moves into the closure, and the job's stop token lets
 * a cancel end the fetch.
 */
#include "update/update_job.h"

namespace tollimar {

std::unique_ptr<Job> StartUpdateCheck(UiDispatcher& ui, LifetimeToken owner, UpdateCheckRequest request,
                                      std::function<void(Outcome<bool>)> on_result) {
  return StartJob<Outcome<bool>>(
      ui, std::move(owner),
      [request = std::move(request)](JobScope& scope) { return CheckForUpdate(request, scope.Stop()); },
      std::move(on_result));
}

}  // namespace tollimar
