#pragma once

// Turning what a download task holds (a video page address, the embed code of
// a video, or a direct link) into the address of the media file itself.
// Every page fetch goes through HttpGetToStream registered for abort, so
// AbortAllTransfers interrupts it; every failure gives an empty text. No state
// is kept, so resolvers may run on any thread, one client per thread.

#include <QString>

#include <functional>

namespace tollimar {
class HttpClient;
}

namespace tollimar::sites {

// Asked before every page fetch; true ends the resolution with an empty text
// (the runner passes its skip marking). May be empty.
using ResolveAbortCheck = std::function<bool()>;

// A chain of Yahoo playlists longer than this ends empty.
inline constexpr int kMaxYahooPlaylists = 16;

// The media address for `text`, or empty text. `client` (may be null) is the
// runner's client on the task's cookie store, used for the YouTube pages; the
// other sites are fetched with clients of their own that follow redirects.
// A text that names none of the sites is a direct link and comes back as it
// is, surrounding spaces included.
QString ResolveDownloadLink(HttpClient* client, const QString& text, const ResolveAbortCheck& aborted = {});

// The watch page's "video_id" and "t" values as the site's media request.
QString ResolveYouTubeWatchPage(HttpClient* client, const QString& pageAddress,
                                const ResolveAbortCheck& aborted = {});
// A Google Video page is downloadable through the YouTube watch page it links.
QString ResolveGoogleVideoPage(const QString& pageAddress, const ResolveAbortCheck& aborted = {});
// The YouTube movie named by value="http://www.youtube.com/v/ID&..." in an object block.
QString ResolveEmbeddedYouTube(HttpClient* client, const QString& embedCode, const ResolveAbortCheck& aborted = {});
// The playlist of the node named by the embed code's "id=" value.
QString ResolveEmbeddedYahoo(const QString& embedCode, const ResolveAbortCheck& aborted = {});
// The playlist of the watch page's node id.
QString ResolveYahooWatchPage(const QString& pageAddress, const ResolveAbortCheck& aborted = {});
// The stream a playlist names, following further playlists to the end of the
// chain; a chain that comes back to a playlist it read, or that runs past
// kMaxYahooPlaylists playlists, ends empty.
QString ResolveYahooPlaylist(const QString& playlistAddress, const ResolveAbortCheck& aborted = {});

// The node id of a Yahoo Video page address: for host "/watch/" a "/" b it
// is b. Empty for embed code.
QString GetYahooNodeId(const QString& pageAddress);

// The playlist service address of a node id.
QString YahooPlaylistAddress(const QString& nodeId);

}  // namespace tollimar::sites
