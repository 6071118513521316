#pragma once

// Turns the result pages of the two video sites into video items. Pure text
// work, shared by the search and browse workers and their benchmark.

#include "account/video_records.h"

#include <QByteArray>
#include <QString>

namespace tollimar::search {

// The items of a video-site results or ranked-list page, in page order:
// id, thumbnail, title and description of each "video-entry", with the watch
// page as fileurl and "youtube" as sitetype. HTML comments are ignored.
RWebVideoItemList ParseYouTubeResultPage(const QString& page);

// At most this many items are taken from one page of the second site.
inline constexpr int kYahooItemsPerPage = 20;

// The first kYahooItemsPerPage videos of the second site's script data, with
// "yahoo" as sitetype and every backslash removed from both addresses.
RWebVideoItemList ParseYahooResultPage(const QString& page);

// The sites' own texts for a search that found nothing.
bool IsYouTubeNoResultsPage(const QString& page);
bool IsYahooNoResultsPage(const QString& page);

// The search words as they go into a request address: UTF-8, bytes of 128
// and above, the characters + ( ) [ ] & % # " < > \ ^ ` { | } and control
// characters as "%" and two upper-case hex digits, a space as "+", the rest unchanged.
QByteArray EncodeSearchQuery(const QString& text);

// The video site's watch page of a video id.
QString YouTubeWatchPage(const QString& vid);

}  // namespace tollimar::search
