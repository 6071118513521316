#pragma once

// What a video address the user gives is: which of the three video services
// it belongs to, the service's video id, and the default name of the file the
// download is saved to. Pure text work: no network, no files, no state.

#include <QString>
#include <QStringList>

namespace tollimar::sites {

enum class VideoSiteKind {
  vsYouTube,
  vsGoogleVideo,
  vsYahooVideo,
  vsOtherSite,  // a direct link to a file of a known video type
  vsOtherFile,  // a direct link to any other file
  vsEmpty,      // no file name can be derived
};

// "vsYouTube", "vsGoogleVideo", ...: the kind's own name.
QString VideoSiteKindName(VideoSiteKind kind);

struct VideoAddressInfo {
  VideoSiteKind Kind = VideoSiteKind::vsEmpty;
  QString VideoId;      // the service's id; empty for the last three kinds
  QString FileName;     // default file name, without folder
  QString SourceExt;    // extension of the downloaded file with its dot, lower case
  bool ConvertAllowed = false;
  QString DisplayText;  // shown under the address field

  bool operator==(const VideoAddressInfo&) const = default;
};

// Upper-case extensions (with the dot) of the files taken for video.
const QStringList& KnownVideoExtensions();

// The id of a YouTube watch address ("watch?v=ID") or, failing that, of an
// embed address ("/v/ID"); empty when the text holds neither.
QString GetYouTubeVideoId(const QString& address);
// The docid of the last Google Video "videoplay?docid=ID" address in the text.
QString GetGoogleVideoId(const QString& address);
// The second path segment after "/watch/" of a Yahoo Video address.
QString GetYahooVideoId(const QString& address);

// The last path segment of the address with the characters a file name
// cannot hold turned into "_" (may be empty).
QString FileNameFromAddress(const QString& address);

// The extension of a file name: from its last "." to the end, dot included;
// empty when the name has no ".".
QString FileExtension(const QString& fileName);

VideoAddressInfo ClassifyVideoAddress(const QString& address);

// The download file of a video taken from a list: folder + cleaned title +
// ".flv", or folder + "yt_" + id + ".flv" when the title is blank. The folder
// is joined as given (it ends with "/").
QString FileNameFromTitle(const QString& title, const QString& videoId, const QString& folder);

}  // namespace tollimar::sites
