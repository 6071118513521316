/*
 * Checks the form bodies the account code sends. Fields reads a body back as a server would: it
 * splits on & and =, turns + into a space and undoes percent escapes. The tests can then compare
 * what the site sees rather than the encoded bytes. Typed values must survive with their special
 * characters. Values the program already encodes must go in unchanged. The video form must keep
 * its fields in a fixed order.
 */
#include "account/account_forms.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

// Reads a body back the way a site's form parser does.
QList<QPair<QString, QString>> Fields(const QByteArray& body) {
  QList<QPair<QString, QString>> fields;
  for (const QByteArray& pair : body.split('&')) {
    const qsizetype eq = pair.indexOf('=');
    // + is replaced before decoding, so a plus sent as %2B still comes back as a plus.
    fields.append({QString::fromUtf8(pair.left(eq)),
                   QUrl::fromPercentEncoding(pair.mid(eq + 1).replace('+', ' '))});
  }
  return fields;
}

TEST(AccountForms, TypedValuesReachTheSiteAsTyped) {
  // Holds each character with a meaning in a form body, a space, and the non-ASCII €.
  const QString password = QStringLiteral("a&b=c%d+e f€");
  const auto signIn = Fields(SignInFormBody(QStringLiteral("jo&e"), password));
  ASSERT_EQ(signIn.size(), 6);
  EXPECT_EQ(signIn[2], (QPair<QString, QString>{QStringLiteral("username"), QStringLiteral("jo&e")}));
  EXPECT_EQ(signIn[3], (QPair<QString, QString>{QStringLiteral("password"), password}));

  // "t%3D" comes back as "t=": the token is sent as given, already encoded, while both typed
  // passwords are encoded.
  const auto change = Fields(ChangePasswordFormBody(QStringLiteral("t%3D"), QStringLiteral("joe"), password,
                                                    QStringLiteral("new=&pass")));
  ASSERT_EQ(change.size(), 5);
  EXPECT_EQ(change[0].second, QStringLiteral("t="));
  EXPECT_EQ(change[2].second, password);
  EXPECT_EQ(change[3].second, QStringLiteral("new=&pass"));
  EXPECT_EQ(change[4].second, QStringLiteral("new=&pass"));
}

TEST(AccountForms, ProgramMadeValuesGoInAsGiven) {
  // Exact bytes: the fixed next address is already encoded, and the names and tokens go in as
  // given.
  EXPECT_EQ(SignInFormBody(QStringLiteral("joe"), QStringLiteral("pw")),
            "current_form=loginForm&next=%2Findex&username=joe&password=pw&action_login=&session_token=");
  EXPECT_EQ(AgeConfirmFormBody(QStringLiteral("abc_1")),
            "next_url=%2Fwatch%3Fv%3Dabc_1&action_confirm=Confirm+Birth+Date&session_token="
            "Fv4EjW2oTf6UdG_3wXv6Ov9Dv9cCiQxImGoTrIhTmM%3D%3D");
  // Ids and token arrive encoded and are not encoded again, so %2C stays %2C rather than becoming
  // %252C.
  EXPECT_EQ(DeleteVideosFormBody(QStringLiteral("a%2Cb%2Cc"), QStringLiteral("tok%3D")),
            "action_delete_videos=1&v=a%2Cb%2Cc&session_token=tok%3D");
}

TEST(AccountForms, VideoInformationCarriesItsFieldsInOrder) {
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  record.VideoId = QStringLiteral("vid1");
  record.Title = QStringLiteral("Fish & Chips");
  record.Description = QStringLiteral("a=b\nc");
  record.Keywords = QStringLiteral("fish chips");
  record.Category = QStringLiteral("22");
  const QByteArray body = VideoInfoFormBody(record);
  const auto fields = Fields(body);
  const QStringList names{"ns", "next", "video_id", "action_videosave", "ignore_broadcast_settings",
                          "field_myvideo_title", "field_myvideo_descr", "field_myvideo_keywords",
                          "field_myvideo_categories", "field_current_still_id", "field_still_id", "field_privacy",
                          "allow_comments", "allow_comment_ratings", "allow_responses", "allow_ratings",
                          "allow_embedding", "allow_syndication", "field_date_yr", "field_date_mon",
                          "field_date_day", "location", "session_token"};
  ASSERT_EQ(fields.size(), names.size()) << body.toStdString();
  for (qsizetype i = 0; i < names.size(); ++i) EXPECT_EQ(fields[i].first, names[i]) << i;
  EXPECT_EQ(fields[5].second, QStringLiteral("Fish & Chips"));
  EXPECT_EQ(fields[6].second, QStringLiteral("a=b\nc"));
  EXPECT_EQ(fields[7].second, QStringLiteral("fish chips"));
  EXPECT_TRUE(body.startsWith("ns=1&next=%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D%26dm%3D1&"));
  // The defaults leave zeros in the three date fields, an empty location and the default session
  // token last.
  EXPECT_TRUE(body.endsWith("&field_date_yr=0&field_date_mon=0&field_date_day=0&location=&session_token=" +
                            QByteArray(DefaultSessionToken)));
}

}  // namespace
}  // namespace tollimar::account
