#pragma once

// The records of the editing flow of a listed video: what the edit form
// starts from, and what is posted once the user confirmed the changes.

#include "account/video_records.h"

#include <QStringList>

namespace tollimar::account {

// Defaults, then the row's id, title and description, and its privacy
// ("public" or "private", whatever the letter case the list shows). The
// sharing options the list does not show are left unknown (empty): the
// privacy when the row shows neither word, and the five allow_* options.
// The recording date stays "0". The edit page is read into it afterwards
// (ParseEditPage), which fills what its form controls show.
RYoutubeUploadParameter VideoEditFromRow(const RWebVideoItem& row);

// The posted names of the sharing options the record leaves unknown
// (empty), in the order the form posts them: field_privacy, allow_comments,
// allow_comment_ratings, allow_responses, allow_ratings, allow_embedding,
// allow_syndication. An edit must not post one of them until the user gives
// it: the site would take the form's default and change what the user did
// not ask to change.
QStringList UnknownSharingFields(const RYoutubeUploadParameter& record);

// The record to post: the values entered in the form, with the id, the form
// token and the two still ids of the record the form was opened with. The
// post goes to the default edit address.
RYoutubeUploadParameter ConfirmedVideoEdit(const RYoutubeUploadParameter& opened,
                                           const RYoutubeUploadParameter& entered);

}  // namespace tollimar::account
