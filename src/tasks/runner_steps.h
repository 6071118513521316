#pragma once

namespace tollimar {

class RunnerContext;

// The three steps of a task, run on the runner's thread with the runner's
// current task. Each changes the task's state only through
// RunnerContext::SetState and ends with the task's outcome in its state.
void RunDownloadStep(RunnerContext& run);
void RunConvertStep(RunnerContext& run);
void RunUploadStep(RunnerContext& run);

}  // namespace tollimar
