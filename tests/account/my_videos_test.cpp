/*
 * Tests the account calls that talk to the main host through a fake site: loading the video list,
 * deleting selected videos, changing the password, and the read-then-post edit round trip. Each
 * test first registers a canned response or a handler with site_. It then calls the function and
 * checks the recorded requests for method, query, body, headers and cookies. The fixture signs in
 * when it is built, so each request is expected to carry the signed-in LOGIN_INFO cookie.
 */
#include "account/my_videos.h"

#include "fixture_file.h"
#include "site_test_base.h"

namespace tollimar::account {
namespace {

using namespace test;

class MyVideos : public SiteTest {
 protected:
  // SignedIn() runs in the constructor, before every test body, so store_ already holds the cookie
  // that the tests check for.
  MyVideos() { SignedIn(); }
};

TEST_F(MyVideos, LoadsTheListPageWithTheSignedInCookies) {
  site_.Serve(kMainHost, "/my_videos", FakeResponse::Page(test::FixturePage("my_videos.html").toUtf8()));
  // The list starts with one default item, so a size of 4 proves LoadMyVideos replaces the
  // contents rather than appending to them.
  RWebVideoItemList list{RWebVideoItem{}};
  EXPECT_TRUE(LoadMyVideos(store_, list));
  ASSERT_EQ(list.size(), 4);
  EXPECT_EQ(list[0].vid, QStringLiteral("vidA_1-x"));
  // The page token is kept percent-encoded, exactly as it appears on the page.
  EXPECT_EQ(list[0].PageToken, QStringLiteral("pg-TOKEN%3D"));
  const auto requests = site_.RequestsTo(kMainHost, "/my_videos");
  ASSERT_EQ(requests.size(), 1);
  // The list query is fixed; a change to its paging parameters breaks this expectation.
  EXPECT_EQ(requests[0].query, QStringLiteral("pi=1&ps=1000"));
  EXPECT_EQ(requests[0].Cookie("LOGIN_INFO"), "signed-in");
}

TEST_F(MyVideos, AFailedOrForeignListPageGivesNoItems) {
  RWebVideoItemList list{RWebVideoItem{}};
  // Nothing is served yet, so the load fails and returns false, and the list is still emptied.
  EXPECT_FALSE(LoadMyVideos(store_, list));  // 404
  EXPECT_TRUE(list.isEmpty());
  site_.Serve(kMainHost, "/my_videos", FakeResponse::Page("<html>Sign in</html>"));
  list.append(RWebVideoItem{});
  // A page that loads but holds no rows, such as a sign-in page, still returns true; success and
  // finding items are separate signals.
  EXPECT_TRUE(LoadMyVideos(store_, list));
  EXPECT_TRUE(list.isEmpty());
}

TEST_F(MyVideos, DeletesTheSelectedIdsWithTheLastRowsToken) {
  // The server answers 500, and the call still returns true, because the reply status is not
  // checked.
  site_.Serve(kMainHost, "/video_ajax", FakeResponse::Status(500));
  RWebVideoItemList selected(3);
  const char* ids[] = {"a1", "b-2", "c_3"};
  for (int i = 0; i < 3; ++i) {
    selected[i].vid = QString::fromLatin1(ids[i]);
    // Each row gets a different token (tok0%3D, tok1%3D, tok2%3D), so the posted body shows which
    // row's token is sent: the last one.
    selected[i].PageToken = QStringLiteral("tok%1%3D").arg(i);
  }
  EXPECT_TRUE(DeleteListedVideos(store_, selected));  // the answer is not judged
  const auto posts = site_.RequestsTo(kMainHost, "/video_ajax");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].method, "POST");
  // The ids are joined with commas, which are encoded as %2C. The token is passed on as already
  // encoded.
  EXPECT_EQ(posts[0].body, "action_delete_videos=1&v=a1%2Cb-2%2Cc_3&session_token=tok2%3D");
  EXPECT_EQ(posts[0].Header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
  EXPECT_EQ(posts[0].Cookie("LOGIN_INFO"), "signed-in");

  // An empty selection returns true without sending anything, so the post count stays at 1.
  EXPECT_TRUE(DeleteListedVideos(store_, {}));
  EXPECT_EQ(site_.RequestsTo(kMainHost, "/video_ajax").size(), 1);  // nothing selected, nothing sent
}

TEST_F(MyVideos, ChangesThePasswordWithTheAccountPagesToken) {
  site_.Serve(kMainHost, "/account_manage", FakeResponse::Page(R"(<input type="hidden" name="session_token" value="acc%3D">)"));
  // Both passwords contain form delimiters (& and =), so the expected body shows that each value
  // is form-encoded.
  EXPECT_TRUE(ChangePassword(Client(), QStringLiteral("joe"), QStringLiteral("old&pw"), QStringLiteral("new=pw")));
  const auto requests = site_.RequestsTo(kMainHost, "/account_manage");
  // Two requests are made: a GET that reads the session token from the account page, then the POST
  // that carries it.
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].method, "GET");
  const RecordedRequest& post = requests[1];
  EXPECT_EQ(post.method, "POST");
  EXPECT_EQ(post.query, QStringLiteral("action_change_password=true"));
  // The fields go in a fixed order, and the new password is sent twice, in password_1 and
  // password_2.
  EXPECT_EQ(post.body, "session_token=acc%3D&username=joe&password_old=old%26pw&password_1=new%3Dpw&password_2=new%3Dpw");
  EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded;charset=utf-8");
}

TEST_F(MyVideos, APasswordChangeNeedsA200) {
  site_.Handle(kMainHost, "/account_manage", [](const RecordedRequest& request) {
    // The GET page has no token, and the POST is answered with a 303 redirect instead of a page.
    return request.method == "GET" ? FakeResponse::Page("no token here") : FakeResponse::Redirect("/login", 303);
  });
  // A redirect is not a 200, so the change fails. The POST is still sent, with an empty session
  // token.
  EXPECT_FALSE(ChangePassword(Client(), QStringLiteral("joe"), QStringLiteral("a"), QStringLiteral("b")));
  const auto requests = site_.RequestsTo(kMainHost, "/account_manage");
  ASSERT_EQ(requests.size(), 2);
  EXPECT_TRUE(requests[1].body.startsWith("session_token=&username=joe&"));
}

TEST_F(MyVideos, EditingReadsTheEditPageAndPostsWithItsToken) {
  site_.Handle(kMainHost, "/my_videos_edit2", [](const RecordedRequest& request) {
    if (request.method == "GET") return FakeResponse::Page(test::FixturePage("edit_page.html").toUtf8());
    return FakeResponse::Page("saved");
  });
  RWebVideoItem row;
  row.vid = QStringLiteral("vidA");
  row.Title = QStringLiteral("Listed");
  // The row's privacy has a capital letter and a trailing space, while opened is expected to hold
  // the lower-case "private".
  row.Privacy = QStringLiteral("Private ");
  const RYoutubeUploadParameter opened = OpenVideoEdit(store_, row);
  EXPECT_EQ(opened.Title, QStringLiteral("Fish & Chips"));
  EXPECT_EQ(opened.Category, QStringLiteral("22"));
  EXPECT_EQ(opened.SessionToken, QStringLiteral("second-token=="));
  EXPECT_EQ(opened.Privacy, QStringLiteral("private"));

  RYoutubeUploadParameter entered;
  // entered starts from the defaults with only the title changed. The title is percent-encoded
  // (%20 for spaces, %26 for &), and the token is appended last without being re-encoded.
  SetDefaultUploadParameter(entered);
  entered.Title = QStringLiteral("New & better");
  EXPECT_TRUE(SendVideoEdit(store_, opened, entered));
  const auto requests = site_.RequestsTo(kMainHost, "/my_videos_edit2");
  ASSERT_EQ(requests.size(), 2);
  EXPECT_TRUE(requests[0].query.contains(QStringLiteral("video_id=vidA&")));
  EXPECT_TRUE(requests[1].body.contains("&video_id=vidA&"));
  EXPECT_TRUE(requests[1].body.contains("&field_myvideo_title=New%20%26%20better&"));
  EXPECT_TRUE(requests[1].body.contains("&field_current_still_id=2&field_still_id=3&"));
  EXPECT_TRUE(requests[1].body.endsWith("&session_token=second-token=="));
}

}  // namespace
}  // namespace tollimar::account
