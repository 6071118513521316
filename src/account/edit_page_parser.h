#pragma once

// Reads a video's edit page into the record the edit post is built from.

#include "account/video_records.h"

#include <QString>

namespace tollimar::account {

// Overwrites the fields the page names without doubt: the form token when
// the page assigns gXSRF_token once (that value) or twice (the second), and
// title, description, tags, category and the two still ids each only when
// its field occurs exactly once. Values are kept as the page has them. An
// empty page changes nothing.
void ParseEditPage(const QString& body, RYoutubeUploadParameter& record);

}  // namespace tollimar::account
