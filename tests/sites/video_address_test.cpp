/*
 * Checks ClassifyVideoAddress, which reads free text and returns a site kind, video id, suggested
 * file name and source extension, along with DisplayText and ConvertAllowed. It also checks
 * FileNameFromAddress and FileNameFromTitle, which turn an address or a video title into a file
 * name. Table-driven tests name each row by its input and compare every field as a string, with
 * empty meaning absent. The final test runs the parser on a two-million-character text.
 */
#include "sites/video_address.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar::sites {
namespace {

using K = VideoSiteKind;

// Absent ids and extensions are written as "", matching the empty QString the classifier returns.
struct ClassifyCase {
  const char* address;
  K kind;
  const char* videoId;
  const char* fileName;
  const char* sourceExt;
};

void PrintTo(const ClassifyCase& c, std::ostream* os) { *os << test::CaseLabel(c.address); }

class ClassifyTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyTest, KindIdNameAndExtension) {
  const ClassifyCase& c = GetParam();
  const VideoAddressInfo info = ClassifyVideoAddress(QString::fromUtf8(c.address));
  // Kinds are compared by name so a mismatch prints readably.
  EXPECT_EQ(VideoSiteKindName(info.Kind), VideoSiteKindName(c.kind));
  EXPECT_EQ(info.VideoId, QString::fromUtf8(c.videoId));
  EXPECT_EQ(info.FileName, QString::fromUtf8(c.fileName));
  EXPECT_EQ(info.SourceExt, QString::fromUtf8(c.sourceExt));
}

// Service ids get the prefixes yt_, gl_ and yh_ and the extension .flv. Avi, wmv and rmvb files
// count as vsOtherSite, with the extension lower-cased but the name keeping its case and its
// spaces turned into "_". Other names count as vsOtherFile: the query case keeps ".mp4_x=1" as its
// extension, so it stays vsOtherFile. A trailing "/" or blank text gives vsEmpty.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ClassifyTest,
    ::testing::Values(
        ClassifyCase{"http://www.youtube.com/watch?v=abc_123", K::vsYouTube, "abc_123", "yt_abc_123.flv", ".flv"},
        // Further keys after the id are not part of it.
        ClassifyCase{"http://www.youtube.com/watch?v=abc123&feature=related&x=1", K::vsYouTube, "abc123",
                     "yt_abc123.flv", ".flv"},
        // An id stops at its first "-", and the file name carries the short id.
        ClassifyCase{"http://www.youtube.com/watch?v=ab-cd", K::vsYouTube, "ab", "yt_ab.flv", ".flv"},
        ClassifyCase{"http://www.youtube.com/v/Emb3d", K::vsYouTube, "Emb3d", "yt_Emb3d.flv", ".flv"},
        // With both forms in one text the watch form wins, wherever it stands.
        ClassifyCase{"http://www.youtube.com/v/EMBED <a href=\"http://www.youtube.com/watch?v=WATCH\">", K::vsYouTube,
                     "WATCH", "yt_WATCH.flv", ".flv"},
        ClassifyCase{"HTTP://WWW.YOUTUBE.COM/WATCH?V=UpPeR", K::vsYouTube, "UpPeR", "yt_UpPeR.flv", ".flv"},
        // Spaces, line breaks and a backslash between the parts.
        ClassifyCase{"http://uk.youtube.com \\ watch?\n v = spaced", K::vsYouTube, "spaced", "yt_spaced.flv", ".flv"},
        // A plain "youtube.com" without a dot before it is no YouTube address.
        ClassifyCase{"http://youtube.com/watch?v=nodot", K::vsOtherFile, "", "watch_v=nodot", ""},
        ClassifyCase{"http://video.google.com/videoplay?docid=123456789", K::vsGoogleVideo, "123456789",
                     "gl_123456789.flv", ".flv"},
        // Of several Google Video addresses the last one counts.
        ClassifyCase{"http://video.google.com/videoplay?docid=111 http://video.google.com/videoplay?docid=222",
                     K::vsGoogleVideo, "222", "gl_222.flv", ".flv"},
        // A docid starting with "-" is not recognised and falls through.
        ClassifyCase{"http://video.google.com/videoplay?docid=-123", K::vsOtherFile, "", "videoplay_docid=-123", ""},
        ClassifyCase{"http://VIDEO.GOOGLE.COM/VideoPlay?DocId=9", K::vsGoogleVideo, "9", "gl_9.flv", ".flv"},
        ClassifyCase{"http://video.yahoo.com/watch/1234/5678", K::vsYahooVideo, "5678", "yh_5678.flv", ".flv"},
        ClassifyCase{"http://video.yahoo.com/watch/1234", K::vsOtherFile, "", "1234", ""},
        ClassifyCase{"http://example.com/dir/", K::vsEmpty, "", "", ""},
        ClassifyCase{"", K::vsEmpty, "", "", ""},
        ClassifyCase{" \t\r\n", K::vsEmpty, "", "", ""},
        ClassifyCase{"http://example.com/clip.avi", K::vsOtherSite, "", "clip.avi", ".avi"},
        ClassifyCase{"  http://example.com/My Clip.WMV \n", K::vsOtherSite, "", "My_Clip.WMV", ".wmv"},
        // A query after the name keeps the extension running to its end.
        ClassifyCase{"http://example.com/clip.mp4?x=1", K::vsOtherFile, "", "clip.mp4_x=1", ".mp4_x=1"},
        ClassifyCase{"http://example.com/archive.tar.gz", K::vsOtherFile, "", "archive.tar.gz", ".gz"},
        ClassifyCase{"http://example.com/noext", K::vsOtherFile, "", "noext", ""},
        ClassifyCase{"C:\\videos\\a.rmvb", K::vsOtherSite, "", "a.rmvb", ".rmvb"}));

// Conversion is allowed for the three services and for vsOtherSite, as the .flv row shows, but not
// for vsOtherFile or vsEmpty. Each kind has its own DisplayText.
TEST(ClassifyVideoAddress, ServiceRowsAllowConversionAndNameTheSite) {
  const VideoAddressInfo youtube = ClassifyVideoAddress(QStringLiteral("http://www.youtube.com/watch?v=x"));
  EXPECT_TRUE(youtube.ConvertAllowed);
  EXPECT_EQ(youtube.DisplayText, QStringLiteral("File is video from Youtube"));
  EXPECT_EQ(ClassifyVideoAddress(QStringLiteral("http://video.google.com/videoplay?docid=1")).DisplayText,
            QStringLiteral("File is video from google"));
  EXPECT_EQ(ClassifyVideoAddress(QStringLiteral("http://video.yahoo.com/watch/1/2")).DisplayText,
            QStringLiteral("File is video from yahoo"));

  const VideoAddressInfo other = ClassifyVideoAddress(QStringLiteral("http://a.example/b.flv"));
  EXPECT_TRUE(other.ConvertAllowed);
  EXPECT_EQ(other.DisplayText, QStringLiteral("File is video from other site"));
  const VideoAddressInfo file = ClassifyVideoAddress(QStringLiteral("http://a.example/b.zip"));
  EXPECT_FALSE(file.ConvertAllowed);
  EXPECT_EQ(file.DisplayText, QStringLiteral("File is unknown"));
  const VideoAddressInfo empty = ClassifyVideoAddress(QStringLiteral("http://a.example/"));
  EXPECT_FALSE(empty.ConvertAllowed);
  EXPECT_EQ(empty.DisplayText, QStringLiteral("..."));
}

TEST(FileNameFromAddress, CleansTheLastSegment) {
  // The control characters at both ends are trimmed and only the last segment after "/" is kept.
  // Each of | " * < > inside it becomes "_".
  EXPECT_EQ(FileNameFromAddress(QStringLiteral("\x01 http://h/a|b\"c*d<e>f \x7f")), QStringLiteral("a_b_c_d_e_f"));
  EXPECT_EQ(FileNameFromAddress(QStringLiteral("plain name.avi")), QStringLiteral("plain_name.avi"));
}

struct TitleCase {
  const char* title;
  const char* expected;
};

void PrintTo(const TitleCase& c, std::ostream* os) { *os << test::CaseLabel(c.title); }

class FileNameFromTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The result is the folder, then the cleaned title, then ".flv". A blank title falls back to "yt_"
// plus the id.
TEST_P(FileNameFromTitleTest, FolderCleanedTitleAndFlv) {
  EXPECT_EQ(FileNameFromTitle(QString::fromUtf8(GetParam().title), QStringLiteral("ID9"), QStringLiteral("/dl/")),
            QString::fromUtf8(GetParam().expected));
}

// Surrounding whitespace is trimmed, but each inner space, slash, colon, question mark, tab, CR or
// LF becomes its own "_", so "a/b: c?" gives "a_b__c_". Non-ASCII letters are kept. Because
// slashes become "_", "../../etc/passwd" stays a single name inside /dl/.
INSTANTIATE_TEST_SUITE_P(Titles, FileNameFromTitleTest,
                         ::testing::Values(TitleCase{"a/b: c?", "/dl/a_b__c_.flv"},
                                           TitleCase{"", "/dl/yt_ID9.flv"},
                                           TitleCase{" \t\r\n ", "/dl/yt_ID9.flv"},
                                           TitleCase{"  Ünïcode ok  ", "/dl/Ünïcode_ok.flv"},
                                           TitleCase{"x|y\"z*<>\\w", "/dl/x_y_z____w.flv"},
                                           TitleCase{"../../etc/passwd", "/dl/.._.._etc_passwd.flv"},
                                           TitleCase{"line\r\nbreak\ttab", "/dl/line__break_tab.flv"}));

TEST(FileNameFromTitle, NulInsideTheTitleDoesNotCutThePath) {
  const QString title = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
  // The NUL becomes "_", so "b" stays in the name.
  EXPECT_EQ(FileNameFromTitle(title, QStringLiteral("x"), QStringLiteral("/d/")), QStringLiteral("/d/a_b.flv"));
}

TEST(FileNameFromTitle, LongTitleStillGivesAFileNameTheSystemAccepts) {
  const QString title = QString(200, QChar(0x4e2d));  // 600 bytes in UTF-8
  const QString path = FileNameFromTitle(title, QStringLiteral("x"), QStringLiteral("/d/"));
  // mid(3) drops the "/d/" folder, leaving just the file name.
  const QString name = path.mid(3);
  EXPECT_TRUE(name.endsWith(QLatin1String(".flv")));
  EXPECT_LE(name.toUtf8().size(), 255);
  // Each character is 3 bytes in UTF-8, and 4 of the 255 bytes go to ".flv". Of the remaining 251,
  // 83 whole characters fit (249 bytes), giving 87 characters in all.
  EXPECT_EQ(name.size(), 83 + 4);  // whole characters only: 83 × 3 bytes fit in 251
}

TEST(AddressParsers, LongAdversarialTextsFinishQuickly) {
  // Many "http" starts and no tail: must not retry the tail once per start.
  const QString text = QStringLiteral("http").repeated(500000);
  EXPECT_EQ(ClassifyVideoAddress(text).Kind, VideoSiteKind::vsOtherFile);
}

}  // namespace
}  // namespace tollimar::sites
