#pragma once

// Picks the account's video list page apart: one item per table row, with
// the page's delete token, the row's id, thumbnail, title, description,
// statistics and messages.

#include "account/video_records.h"

#include <QString>

namespace tollimar::account {

// One statistic block of a list row: its class name and shown value.
struct VideoStat {
  QString name;
  QString value;
  bool operator==(const VideoStat&) const = default;
};

// Empties the list, then appends one item per row of the page's video
// tables, in page order. A row without a checkbox keeps only the page token.
// Texts and the thumbnail address are read with their character references
// decoded; the id and the page token as written. Time grows linearly with
// the page's size.
void ParseMyVideoList(const QString& body, RWebVideoItemList& list);

// Reads one statistic block; name and value are empty when nothing matches.
VideoStat ParseVideoStat(const QString& text);

}  // namespace tollimar::account
