#pragma once

#include "cli/command_registry.h"
#include "tasks/task_item.h"

#include <QList>

#include <chrono>

namespace tollimar::cli {

// Runs `tasks` as one task list with one runner, as the main window's Start
// does: the run-log lines are printed as they come, a progress line is drawn
// when standard output is a terminal (and not with --json), SIGINT/SIGTERM
// act as Stop. Afterwards, with --json, one object per task:
// {"Row","Kinds","State","StateName","Source","MediaUrl","DownloadFile",
// "ConvertFile","SourceSize"}. Returns 0 when every task finished, else 1
// (main turns an interrupted run into 130). A download that receives nothing
// for `stallTimeout` fails (zero: it waits until interrupted).
int RunTaskList(const CommandContext& context, const QList<TaskPtr>& tasks,
                std::chrono::milliseconds stallTimeout = {});

// The state name of a task as the grid shows it ("Finished" for every
// finished task).
QString ShownStateName(const TzelTaskItem& task);

}  // namespace tollimar::cli
