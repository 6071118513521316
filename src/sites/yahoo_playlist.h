#pragma once

// Reading one playlist document of the Yahoo Video playlist service.

#include <QByteArray>
#include <QString>

namespace tollimar::sites {

struct YahooPlaylistEntry {
  enum class Kind {
    None,      // neither a stream nor a further playlist (or not a well-formed document)
    Stream,    // MediaUrl is the stream's address (APP followed by FULLPATH)
    Playlist,  // NextPlaylist is the address of a further playlist to read
  };
  Kind kind = Kind::None;
  QString MediaUrl;
  QString NextPlaylist;
};

// Below the root element, depth first: the first SEQUENCE-ITEM of TYPE
// "S_STREAM" gives the APP and FULLPATH attributes of its first STREAM child
// (a missing attribute is empty text); failing that, the first SEQUENCE-ITEM
// of TYPE "CONTENT_URL" whose NEXT child has text names a further playlist.
YahooPlaylistEntry ReadYahooPlaylist(const QByteArray& document);

}  // namespace tollimar::sites
