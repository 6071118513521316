#pragma once

// The records of the editing flow of a listed video: what the edit form
// starts from, and what is posted once the user confirmed the changes.

#include "account/video_records.h"

namespace tollimar::account {

// Defaults, then the row's id, title and description and its privacy text
// trimmed. The edit page is read into it afterwards (ParseEditPage).
RYoutubeUploadParameter VideoEditFromRow(const RWebVideoItem& row);

// The record to post: the values entered in the form, with the id, the form
// token and the two still ids of the record the form was opened with. The
// post goes to the default edit address.
RYoutubeUploadParameter ConfirmedVideoEdit(const RYoutubeUploadParameter& opened,
                                           const RYoutubeUploadParameter& entered);

}  // namespace tollimar::account
