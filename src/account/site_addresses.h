/*
 * Builds the addresses of the video site's account pages and form posts by appending fixed paths
 * and queries to two roots, the main host and the upload host, taken from the site host constants.
 * Only the upload post goes to the upload host.
 */
#pragma once

// Addresses of the video site's account pages and forms.

#include "sites/video_site_hosts.h"

#include <QString>

namespace tollimar::account {

// The "next" value the edit page and the edit post carry.
inline constexpr char MyVideosNext[] = "%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D%26dm%3D1";

// Inline variables, so each root is converted to QString once for the whole program.
inline const QString YouTubeRoot = QLatin1String(sites::YouTubeRoot);
inline const QString YouTubeUploadRoot = QLatin1String(sites::YouTubeUploadRoot);

inline QString SignInAddress() { return YouTubeRoot + QStringLiteral("/signup?next=/"); }
inline QString AgeConfirmAddress(const QString& videoId) {
  // The id is appended as given, without encoding; id "abc" gives the root followed by
  // "/verify_age?next_url=/watch?v=abc".
  return YouTubeRoot + QStringLiteral("/verify_age?next_url=/watch?v=") + videoId;
}
inline QString UploadPageAddress() { return YouTubeRoot + QStringLiteral("/my_videos_upload"); }
inline QString UploadPostAddress() { return YouTubeUploadRoot + QStringLiteral("/my_videos_post_json"); }
inline QString EditPageAddress(const QString& videoId) {
  // The edit page address ends with MyVideosNext appended as is. The edit post address below
  // carries no query.
  return YouTubeRoot + QStringLiteral("/my_videos_edit2?ns=1&video_id=") + videoId + QStringLiteral("&next=") +
         QLatin1String(MyVideosNext);
}
inline QString EditPostAddress() { return YouTubeRoot + QStringLiteral("/my_videos_edit2"); }
inline QString MyVideosAddress() { return YouTubeRoot + QStringLiteral("/my_videos?pi=1&ps=1000"); }
inline QString DeleteVideosAddress() { return YouTubeRoot + QStringLiteral("/video_ajax"); }
inline QString AccountPageAddress() { return YouTubeRoot + QStringLiteral("/account_manage"); }
inline QString ChangePasswordAddress() {
  return YouTubeRoot + QStringLiteral("/account_manage?action_change_password=true");
}

}  // namespace tollimar::account
