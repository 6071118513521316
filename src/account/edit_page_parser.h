#pragma once

// Reads a video's edit page into the record the edit post is built from.

#include "account/video_records.h"

#include <QString>

namespace tollimar::account {

// Overwrites the fields the page names without doubt:
// - the form token when the page assigns gXSRF_token once (that value) or
//   twice (the second), stored as read;
// - title, description, tags and the two still ids, each only when its
//   field occurs exactly once, and the selected category;
// - the privacy and the five allow_* options from the checked radio input
//   named like the posted field, when exactly one value is checked;
// - the recording date from the selected option of the selects
//   field_date_yr, field_date_mon and field_date_day ("0" when the selected
//   option is not a number, as the form's "no date" choice).
// Values of the form's controls are read with their character references
// decoded; what the page does not show is left as it was. An empty page
// changes nothing. Time grows linearly with the page's size.
void ParseEditPage(const QString& body, RYoutubeUploadParameter& record);

}  // namespace tollimar::account
