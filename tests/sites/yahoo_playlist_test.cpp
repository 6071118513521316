/*
 * Checks ReadYahooPlaylist, which parses an XML playlist into a YahooPlaylistEntry of kind Stream,
 * Playlist or None. A Stream carries MediaUrl, which is APP joined directly to FULLPATH with XML
 * entities decoded. A Playlist carries NextPlaylist, the NEXT text trimmed of whitespace. Elements
 * under the root are searched depth first in document order by exact, case-sensitive names, and an
 * S_STREAM item wins over a CONTENT_URL item that comes earlier. Empty, ill-formed or non-XML
 * input gives None.
 */
#include "sites/yahoo_playlist.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar::sites {
namespace {

using Kind = YahooPlaylistEntry::Kind;

struct PlaylistCase {
  const char* name;
  const char* document;
  Kind kind;
  // For None rows, the check falls to MediaUrl, which must then be empty.
  const char* value;  // MediaUrl for a stream, NextPlaylist for a playlist
};

void PrintTo(const PlaylistCase& c, std::ostream* os) { *os << test::CaseLabel(c.name); }

class ReadYahooPlaylistTest : public ::testing::TestWithParam<PlaylistCase> {};

TEST_P(ReadYahooPlaylistTest, FindsStreamOrNextPlaylist) {
  const PlaylistCase& c = GetParam();
  const YahooPlaylistEntry entry = ReadYahooPlaylist(QByteArray(c.document));
  EXPECT_EQ(static_cast<int>(entry.kind), static_cast<int>(c.kind));
  // Kinds are compared as ints so gtest can print them.
  EXPECT_EQ(c.kind == Kind::Playlist ? entry.NextPlaylist : entry.MediaUrl, QString::fromUtf8(c.value));
}

// An S_STREAM item without a STREAM child still gives Stream, with an empty MediaUrl, and the
// CONTENT_URL item after it is ignored. An empty NEXT gives None. The html row lacks its closing
// tag and so is not well formed.
INSTANTIATE_TEST_SUITE_P(
    Documents, ReadYahooPlaylistTest,
    ::testing::Values(
        PlaylistCase{"stream", R"(<?xml version="1.0"?><PLAYLIST><SEQUENCE-ITEM TYPE="S_STREAM">
            <STREAM APP="http://media.example/app" FULLPATH="/clip.flv?x=1&amp;y=2"/></SEQUENCE-ITEM></PLAYLIST>)",
                     Kind::Stream, "http://media.example/app/clip.flv?x=1&y=2"},
        PlaylistCase{"stream without APP",
                     R"(<P><SEQUENCE-ITEM TYPE="S_STREAM"><STREAM FULLPATH="http://m/only.flv"/></SEQUENCE-ITEM></P>)",
                     Kind::Stream, "http://m/only.flv"},
        // Depth first in document order: the nested item comes before the later sibling.
        PlaylistCase{"nested stream first",
                     R"(<P><GROUP><SEQUENCE-ITEM TYPE="S_STREAM"><STREAM APP="a" FULLPATH="1"/></SEQUENCE-ITEM></GROUP>
                        <SEQUENCE-ITEM TYPE="S_STREAM"><STREAM APP="b" FULLPATH="2"/></SEQUENCE-ITEM></P>)",
                     Kind::Stream, "a1"},
        // Only the first STREAM child counts, and a stream item wins over a next playlist before it.
        PlaylistCase{"first stream child",
                     R"(<P><SEQUENCE-ITEM TYPE="CONTENT_URL"><NEXT>http://n/</NEXT></SEQUENCE-ITEM>
                        <SEQUENCE-ITEM TYPE="S_STREAM"><OTHER/><STREAM APP="x" FULLPATH="y"/><STREAM APP="z"/></SEQUENCE-ITEM></P>)",
                     Kind::Stream, "xy"},
        PlaylistCase{"stream item without stream",
                     R"(<P><SEQUENCE-ITEM TYPE="S_STREAM"/><SEQUENCE-ITEM TYPE="CONTENT_URL"><NEXT>http://n/</NEXT></SEQUENCE-ITEM></P>)",
                     Kind::Stream, ""},
        PlaylistCase{"next playlist",
                     R"(<P><SEQUENCE-ITEM TYPE="CONTENT_URL"><NEXT>
                          http://video.yahoo.com/next.php?a=1&amp;b=2 </NEXT></SEQUENCE-ITEM></P>)",
                     Kind::Playlist, "http://video.yahoo.com/next.php?a=1&b=2"},
        PlaylistCase{"empty next", R"(<P><SEQUENCE-ITEM TYPE="CONTENT_URL"><NEXT/></SEQUENCE-ITEM></P>)", Kind::None,
                     ""},
        PlaylistCase{"the root itself is not searched",
                     R"(<SEQUENCE-ITEM TYPE="S_STREAM"><STREAM APP="a" FULLPATH="b"/></SEQUENCE-ITEM>)", Kind::None, ""},
        PlaylistCase{"names are exact", R"(<P><sequence-item TYPE="S_STREAM"><STREAM APP="a"/></sequence-item></P>)",
                     Kind::None, ""},
        PlaylistCase{"not well formed",
                     R"(<P><SEQUENCE-ITEM TYPE="S_STREAM"><STREAM APP="a" FULLPATH="b"/></SEQUENCE-ITEM>)", Kind::None,
                     ""},
        PlaylistCase{"empty", "", Kind::None, ""},
        PlaylistCase{"html", "<html><body>Not found</body>", Kind::None, ""}));

}  // namespace
}  // namespace tollimar::sites
