#pragma once

// The fixed addresses of the video services the program talks to. Every
// request address and every watch-page address is built on these.

namespace tollimar::sites {

// YouTube: the main root and the domain name used to recognise addresses.
inline constexpr char YouTubeRoot[] = "http://www.youtube.com";
inline constexpr char YouTubeDomain[] = "youtube.com";
// Where uploads are posted.
inline constexpr char YouTubeUploadRoot[] = "http://uploads.youtube.com";

// Google Video.
inline constexpr char GoogleVideoRoot[] = "http://video.google.com";
inline constexpr char GoogleDomain[] = "google.com";

// Yahoo Video: home and playlist service root, and its domain name.
inline constexpr char YahooVideoRoot[] = "http://video.yahoo.com";
inline constexpr char YahooDomain[] = "yahoo.com";

// The second site's video search page.
inline constexpr char YahooVideoSearch[] = "http://video.search.yahoo.com/search/video";

}  // namespace tollimar::sites
