#pragma once

// Sending a local video file to the signed-in account and setting its
// information, by posting the site's upload form and video-edit form.

#include "account/video_records.h"

namespace tollimar {
class HttpClient;
}

namespace tollimar::account {

// Uploads record.FileName. The upload client is attached to the signed-in
// cookie store (short-lived clients on the same store read the form keys)
// and may carry progress events: the file is streamed from disk and its
// bytes are reported in write mode. True when the site accepted the file
// (a 303 answer); after acceptance the video's information is posted with
// the id from the answer's Location, and the result of that post does not
// change the result. False without a post when the upload page has no
// upload key. Runs on the caller's thread; Disconnect() on the upload client
// from another thread ends the upload with false, and so does a stop on its
// Cancel, which the short-lived clients reading the form keys share.
bool UploadVideo(HttpClient& uploadClient, RYoutubeUploadParameter record);

// Posts the video information form (EditUrl, or the default edit address
// when empty). True exactly when the site answered 200.
bool ChangeVideoInfo(HttpClient& client, const RYoutubeUploadParameter& record);

}  // namespace tollimar::account
