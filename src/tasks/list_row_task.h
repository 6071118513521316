#pragma once

#include "account/video_records.h"
#include "tasks/task_item.h"

#include <QString>

namespace tollimar {

// The download task of a video taken from a list, before the add-task
// dialog shows it: Row -1, a download of the video into `folder` (the
// default download folder, ending with "/"), DownloadExt and OutputExt the
// extension of its file. Null when the row has no video id.

// A row of the search window or the hot-videos pop-up: the row's address;
// a video-site row is named after its title ("yt_" + id when it has none),
// a second-site row after the last part of its video address.
TaskPtr DownloadTaskFromListRow(const RWebVideoItem& item, const QString& folder);

// A video of the account's own list: the video site's watch page of its id,
// named after its title ("yt_" + id when it has none).
TaskPtr DownloadTaskFromAccountVideo(const RWebVideoItem& item, const QString& folder);

}  // namespace tollimar
