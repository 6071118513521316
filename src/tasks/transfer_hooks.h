#pragma once

namespace tollimar {

class HttpClient;
class RunnerContext;

// Which step a transfer client works for: the download step also records
// the announced size and marks the task Downloaded when the body has arrived.
enum class TransferStep { Download, Upload };

// Attaches the runner's progress hooks to `client`. They run on the thread
// of the transfer with the runner's current task:
// - work begins: WorkMax := the expected bytes (in a download read, also
//   SourceSize); the row is redrawn;
// - work progresses: WorkPos := bytes so far; the row is redrawn (coalesced);
//   a task in Break has the client that raised the hook disconnected;
// - work ends: the last progress value is drawn; when a download read
//   brought the whole body and the task is not in Break, the state becomes
//   Downloaded (a broken-off body leaves the state to the step).
void AttachTransferHooks(HttpClient& client, RunnerContext& run, TransferStep step);

}  // namespace tollimar
