/*
 * Tests UploadForm, the model behind the upload task dialog. It checks that Check reports the
 * first failing field in a fixed order, that BuildRecords and NewUploadTasks turn the single or
 * batch page into upload parameters, and that Open loads saved sharing options and stored accounts
 * or the fields of an existing task. It also checks when sharing options and account passwords are
 * written back. Most tests start from Complete, a form that passes every check, and change one
 * thing.
 */
#include "tasks/upload_form.h"

#include "account/account_passwords.h"
#include "account/account_store.h"
#include "support/file_bytes.h"
#include "support/temp_home.h"
#include "tasks/settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace tollimar {
namespace {

using namespace account;

class UploadFormTest : public ::testing::Test {
 protected:
  // A new-task form whose every check passes.
  UploadForm Complete(bool batch) {
    UploadForm form;
    form.Open();
    form.Account.ComboBox_UserName = QStringLiteral(" joe ");
    form.Account.MaskEdit_Password = QStringLiteral(" pw ");
    form.BatchMode = batch;
    form.Edit_Title = QStringLiteral("  Sea  ");
    form.Edit_Keyword = QStringLiteral(" fish chips ");
    form.ComboBox_Category = QStringLiteral("Music");
    form.Memo_Description = QStringLiteral(" A day\nby the sea ");
    form.Edit_FileName = QStringLiteral(" %1 ").arg(file_);
    form.Edit_KeywordB = QStringLiteral("waves");
    form.ComboBox_CategoryB = QStringLiteral("Travel & Events");
    form.Memo_DescriptionB = QStringLiteral("Trip");
    form.SpeedButton_AddFilesClick({file_});
    return form;
  }

  tollimar::test::TempHome home_;
  // Depends on home_, so home_ must stay declared first: members are initialised in declaration
  // order.
  const QString file_ = home_.file(QStringLiteral("clip.avi"));
};

TEST_F(UploadFormTest, ChecksRunInOrderAndNameTheFirstFailingField) {
  // Each case starts from a complete form, applies change, and names the field and message Check
  // must report.
  struct Case {
    const char* name;
    bool batch;
    std::function<void(UploadForm&)> change;
    UploadField field;
    const char* message;
  };
  // Cases that blank several fields at once pin the order: user name comes before password and
  // title, and title before tags. In batch mode a cleared single-page title is passed over and the
  // failure lands on the batch tags.
  const Case cases[] = {
      {"user name of spaces before everything else", false,
       [](UploadForm& f) {
         f.Account.ComboBox_UserName = QStringLiteral("  ");
         f.Account.MaskEdit_Password.clear();
         f.Edit_Title.clear();
       },
       UploadField::ComboBox_UserName, "User Name ?"},
      {"password of spaces", true, [](UploadForm& f) { f.Account.MaskEdit_Password = QStringLiteral(" "); },
       UploadField::MaskEdit_Password, "Password ?"},
      {"title before tags", false,
       [](UploadForm& f) {
         f.Edit_Title = QStringLiteral(" ");
         f.Edit_Keyword.clear();
       },
       UploadField::Edit_Title, "Title ?"},
      {"tags", false, [](UploadForm& f) { f.Edit_Keyword = QStringLiteral("\t"); }, UploadField::Edit_Keyword,
       "Tags ?"},
      {"no category", false, [](UploadForm& f) { f.ComboBox_Category = QStringLiteral("---"); },
       UploadField::ComboBox_Category, "Category ?"},
      {"a name that is no category", false, [](UploadForm& f) { f.ComboBox_Category = QStringLiteral("Cooking"); },
       UploadField::ComboBox_Category, "Category ?"},
      {"description", false, [](UploadForm& f) { f.Memo_Description = QStringLiteral(" \n "); },
       UploadField::Memo_Description, "Description ?"},
      {"file name", false, [](UploadForm& f) { f.Edit_FileName = QStringLiteral(" "); }, UploadField::Edit_FileName,
       "File Name ?"},
      {"batch ignores the single page", true,
       [](UploadForm& f) {
         f.Edit_Title.clear();
         f.Edit_KeywordB.clear();
       },
       UploadField::Edit_KeywordB, "Tags ?"},
      {"batch category", true, [](UploadForm& f) { f.ComboBox_CategoryB = QStringLiteral("---"); },
       UploadField::ComboBox_CategoryB, "Category ?"},
      {"batch description", true, [](UploadForm& f) { f.Memo_DescriptionB.clear(); },
       UploadField::Memo_DescriptionB, "Description ?"},
      {"batch without files", true, [](UploadForm& f) { f.ListView_Files.clear(); }, UploadField::ListView_Files,
       "File ?"},
  };
  for (const Case& c : cases) {
    UploadForm form = Complete(c.batch);
    // The untouched form must pass first, so the later failure comes only from the change.
    ASSERT_TRUE(form.Check()) << c.name;
    c.change(form);
    const UploadCheck check = form.Check();
    EXPECT_FALSE(check) << c.name;
    EXPECT_EQ(check.Field, c.field) << c.name;
    EXPECT_EQ(check.Status.Error(), QLatin1String(c.message)) << c.name;
  }
}

TEST_F(UploadFormTest, CategoryNamesMatchWithoutRegardToLetterCase) {
  // Lower case, padded upper case and the exact name all match "Music", and each maps to category
  // id "10".
  for (const char* name : {"music", " MUSIC ", "Music"}) {
    UploadForm form = Complete(false);
    form.ComboBox_Category = QLatin1String(name);
    EXPECT_TRUE(form.Check()) << name;
    EXPECT_EQ(form.BuildRecords().at(0).Category, QStringLiteral("10")) << name;
  }
  // Sixteen entries, the first being the "---" placeholder that Check rejects.
  EXPECT_EQ(UploadForm::ComboBox_CategoryItems().size(), 16);
  EXPECT_EQ(UploadForm::ComboBox_CategoryItems().first(), QStringLiteral("---"));
}

TEST_F(UploadFormTest, ASingleRecordTakesTheTrimmedFieldsAndTheTickedDate) {
  UploadForm form = Complete(false);
  form.Sharing.BroadcastOptions = QStringLiteral("private");
  form.Sharing.Comments = QStringLiteral("Friends");
  form.Sharing.DateTimePicker_DateRecorded = QDate(2009, 1, 23);
  RYoutubeUploadParameter expected;
  // Title, tags and file name are trimmed, while the description keeps its spaces and line break
  // exactly as typed.
  SetDefaultUploadParameter(expected);
  expected.Title = QStringLiteral("Sea");
  expected.Keywords = QStringLiteral("fish chips");
  expected.Description = QStringLiteral(" A day\nby the sea ");
  expected.Category = QStringLiteral("10");
  expected.FileName = file_;
  expected.Privacy = QStringLiteral("private");
  expected.AllowComments = QStringLiteral("Friends");
  // The date's tick box is cleared: "0" for day, month and year.
  EXPECT_EQ(form.BuildRecords(), QList<RYoutubeUploadParameter>{expected});

  // Ticking the date fills year, month and day as plain numbers, "1" rather than "01".
  form.Sharing.DateTimePicker_DateRecordedChecked = true;
  expected.DateYear = QStringLiteral("2009");
  expected.DateMonth = QStringLiteral("1");
  expected.DateDay = QStringLiteral("23");
  EXPECT_EQ(form.BuildRecords(), QList<RYoutubeUploadParameter>{expected});
}

TEST_F(UploadFormTest, ABatchGivesOneTaskPerFileTitledWithItsName) {
  const QStringList files{home_.file(QStringLiteral("a.avi")), home_.file(QStringLiteral("b.mp4")),
                          home_.file(QStringLiteral("c.flv"))};
  // Writes files of 100, 200 and 300 bytes, so each task's SourceSize can be checked against its
  // index.
  for (int i = 0; i < files.size(); ++i) tollimar::test::WriteAll(files[i], QByteArray(100 * (i + 1), 'v'));
  UploadForm form = Complete(true);
  form.ListView_Files.clear();
  form.SpeedButton_AddFilesClick(files);
  // The same file again in another letter case keeps one row.
  form.SpeedButton_AddFilesClick({files[1].toUpper(), files[1]});
  ASSERT_EQ(form.ListView_Files.size(), 3);
  // The third row is c.flv at 300 bytes.
  EXPECT_EQ(form.ListView_Files[2].SizeText, QStringLiteral("300 Byte(s)"));
  ASSERT_TRUE(form.Check());

  // One task per file in list order. Each takes the trimmed account (" joe " becomes "joe"), the
  // batch page's tags and description, and category "19" for "Travel & Events", and is titled with
  // its file name.
  const QList<TaskPtr> tasks = form.NewUploadTasks();
  ASSERT_EQ(tasks.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tasks[i]->Kinds, tkUpload);
    EXPECT_EQ(tasks[i]->Row, -1);
    EXPECT_EQ(tasks[i]->UserName, QStringLiteral("joe"));
    EXPECT_EQ(tasks[i]->Password, QStringLiteral("pw"));
    EXPECT_EQ(tasks[i]->SourceSize, 100 * (i + 1));
    EXPECT_EQ(tasks[i]->UploadParams.FileName, files[i]);
    EXPECT_EQ(tasks[i]->UploadParams.Title, QFileInfo(files[i]).fileName());
    EXPECT_EQ(tasks[i]->UploadParams.Keywords, QStringLiteral("waves"));
    EXPECT_EQ(tasks[i]->UploadParams.Category, QStringLiteral("19"));
    EXPECT_EQ(tasks[i]->UploadParams.Description, QStringLiteral("Trip"));
  }

  // Indices refer to the rows before deletion. The repeated 2 and the out-of-range 7 are ignored,
  // so removing rows 0 and 2 leaves only b.mp4.
  form.SpeedButton_DelFilesClick({2, 0, 2, 7});
  ASSERT_EQ(form.ListView_Files.size(), 1);
  EXPECT_EQ(form.ListView_Files[0].Path, files[1]);
}

TEST_F(UploadFormTest, OpeningForNewTasksLoadsTheSavedOptionsAndTheDefaultAccount) {
  // "PRIVATE" is shown as "private", so saved values are matched without regard to case. "Maybe"
  // matches no button, so Ratings stays at "Yes".
  WriteUploadOption(QStringLiteral("field_privacy"), QStringLiteral("PRIVATE"));
  WriteUploadOption(QStringLiteral("allow_responses"), QStringLiteral("No"));
  WriteUploadOption(QStringLiteral("allow_ratings"), QStringLiteral("Maybe"));  // no such button
  WriteAutoSaveUserAccount(false);
  ASSERT_TRUE(SaveAccountPassword(QStringLiteral("ann"), QStringLiteral("a-pw")));
  // With two accounts stored, Open selects bob and fills in his password.
  ASSERT_TRUE(SaveAccountPassword(QStringLiteral("bob"), QStringLiteral("b-pw")));

  UploadForm form;
  form.Open();
  EXPECT_EQ(form.Sharing.BroadcastOptions, QStringLiteral("private"));
  EXPECT_EQ(form.Sharing.VideoResponses, QStringLiteral("No"));
  EXPECT_EQ(form.Sharing.Ratings, QStringLiteral("Yes"));
  EXPECT_FALSE(form.Sharing.DateTimePicker_DateRecordedChecked);
  EXPECT_FALSE(form.Account.CheckBox_AutoSaveUserAccount);
  EXPECT_TRUE(form.BatchModeVisible);
  EXPECT_EQ(form.ComboBox_Category, QStringLiteral("---"));
  EXPECT_EQ(form.Account.ComboBox_UserNameItems, (QStringList{"ann", "bob"}));
  EXPECT_EQ(form.Account.ComboBox_UserName, QStringLiteral("bob"));
  EXPECT_EQ(form.Account.MaskEdit_Password, QStringLiteral("b-pw"));

  // Opened from the manager: its signed-in account wins over the default.
  form.UseAccount(QStringLiteral("carol"), QStringLiteral("c-pw"));
  EXPECT_EQ(form.Account.ComboBox_UserName, QStringLiteral("carol"));
  EXPECT_EQ(form.Account.MaskEdit_Password, QStringLiteral("c-pw"));
  // An empty account leaves the current one in place.
  form.UseAccount(QString(), QString());
  EXPECT_EQ(form.Account.ComboBox_UserName, QStringLiteral("carol"));

  // The typed name is trimmed and looked up without case, which fills in ann's password. A name
  // with no stored password clears the password box.
  form.Account.ComboBox_UserNameChange(QStringLiteral(" ANN "));
  EXPECT_EQ(form.Account.MaskEdit_Password, QStringLiteral("a-pw"));
  form.Account.ComboBox_UserNameChange(QStringLiteral("dave"));
  EXPECT_EQ(form.Account.MaskEdit_Password, QString());
}

TEST_F(UploadFormTest, EditingATaskKeepsItsOwnOptionsAndChangesItInPlace) {
  // This saved default must not override the value the task carries.
  WriteUploadOption(QStringLiteral("allow_comments"), QStringLiteral("No"));
  TaskPtr task = TaskNew();
  task->Kinds = tkUpload;
  task->UserName = QStringLiteral("joe");
  task->Password = QStringLiteral("pw");
  SetDefaultUploadParameter(task->UploadParams);
  task->UploadParams.Title = QStringLiteral("Old");
  task->UploadParams.Category = QStringLiteral("99");  // no category has it
  // Shown on the form as "Kinda", with its first letter capitalised.
  task->UploadParams.AllowComments = QStringLiteral("kinda");
  task->UploadParams.DateYear = QStringLiteral("2008");
  task->UploadParams.DateMonth = QStringLiteral("12");
  task->UploadParams.DateDay = QStringLiteral("31");
  task->UploadParams.FileName = file_;
  tollimar::test::WriteAll(file_, QByteArray(42, 'x'));

  UploadForm form;
  // Opening with a task hides batch mode. The unknown category "99" is shown as the "---"
  // placeholder.
  form.Open(task);
  EXPECT_FALSE(form.BatchModeVisible);
  EXPECT_EQ(form.Edit_Title, QStringLiteral("Old"));
  EXPECT_EQ(form.ComboBox_Category, QStringLiteral("---"));
  EXPECT_EQ(form.Sharing.Comments, QStringLiteral("Kinda"));
  EXPECT_TRUE(form.Sharing.DateTimePicker_DateRecordedChecked);
  EXPECT_EQ(form.Sharing.DateTimePicker_DateRecorded, QDate(2008, 12, 31));
  EXPECT_EQ(form.Account.ComboBox_UserName, QStringLiteral("joe"));

  form.Edit_Keyword = QStringLiteral("k");
  // "comedy" maps to category id "23". EditUploadTask hands back the same task, changed in place,
  // and reads SourceSize from the 42-byte file.
  form.ComboBox_Category = QStringLiteral("comedy");
  form.Memo_Description = QStringLiteral("d");
  ASSERT_TRUE(form.Check());
  EXPECT_EQ(form.EditUploadTask(), task);
  EXPECT_EQ(task->UploadParams.Category, QStringLiteral("23"));
  EXPECT_EQ(task->UploadParams.AllowComments, QStringLiteral("Kinda"));
  EXPECT_EQ(task->UploadParams.DateDay, QStringLiteral("31"));
  EXPECT_EQ(task->SourceSize, 42);
}

TEST_F(UploadFormTest, TheRecordingDateIsShownOnlyForThreeNumbersOfARealDate) {
  // Only a year, month and day that together make a real date tick the picker. A zero part, month
  // 13, 30 February, text, empty strings or a negative year leave it unticked and reset it to
  // today, discarding the earlier 5 May 2000.
  const struct {
    const char* year;
    const char* month;
    const char* day;
    bool shown;
  } cases[] = {{"2009", "1", "23", true},  {"0", "1", "23", false},   {"2009", "0", "23", false},
               {"2009", "1", "0", false},  {"2009", "13", "1", false}, {"2009", "2", "30", false},
               {"x", "1", "1", false},     {"", "", "", false},        {"-2009", "1", "1", false}};
  for (const auto& c : cases) {
    RYoutubeUploadParameter record;
    SetDefaultUploadParameter(record);
    record.DateYear = QLatin1String(c.year);
    record.DateMonth = QLatin1String(c.month);
    record.DateDay = QLatin1String(c.day);
    SharingChoices choices;
    choices.DateTimePicker_DateRecorded = QDate(2000, 5, 5);
    choices.ShowRecord(record);
    EXPECT_EQ(choices.DateTimePicker_DateRecordedChecked, c.shown) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(choices.DateTimePicker_DateRecorded, c.shown ? QDate(2009, 1, 23) : QDate::currentDate()) << c.year;
  }
}

TEST_F(UploadFormTest, SharingOptionsAreSavedOnlyWhileTheDialogIsShown) {
  UploadForm form;
  form.Open();
  form.Edit_Title = QStringLiteral("typed");
  // The form is not yet Visible, so the choice changes but nothing is saved: allow_embedding stays
  // "Yes".
  form.SharingOptionClick(&SharingChoices::Embedding, QStringLiteral("No"));
  EXPECT_EQ(ReadUploadOption(QStringLiteral("allow_embedding")), QStringLiteral("Yes"));

  form.Visible = true;
  // Once Visible, the next click saves all sharing options, including the earlier Embedding "No".
  form.SharingOptionClick(&SharingChoices::Syndication, QStringLiteral("No"));
  EXPECT_EQ(ReadUploadOption(QStringLiteral("allow_embedding")), QStringLiteral("No"));
  EXPECT_EQ(ReadUploadOption(QStringLiteral("allow_syndication")), QStringLiteral("No"));
  form.CheckBox_AutoSaveUserAccountClick(false);
  EXPECT_FALSE(ReadAutoSaveUserAccount());

  // Restores the default sharing options both on the form and in the saved settings.
  form.btnSetDefaultClick();
  EXPECT_EQ(ReadUploadOption(QStringLiteral("allow_embedding")), QStringLiteral("Yes"));
  EXPECT_EQ(form.Sharing.Syndication, QStringLiteral("Yes"));
  EXPECT_EQ(form.Edit_Title, QStringLiteral("typed")) << "the texts of the other page are kept";

  UploadForm reopened;
  reopened.Open();
  // Turning auto-save off was saved, so a new form opens with the box cleared.
  EXPECT_FALSE(reopened.Account.CheckBox_AutoSaveUserAccount);
}

TEST_F(UploadFormTest, TheAccountIsRememberedOnlyWhenSaveMyPasswordIsTicked) {
  // When the box is unticked, no password is stored for "dropped". When ticked, the password is
  // stored exactly as typed, " pw ", without trimming.
  for (const bool ticked : {false, true}) {
    UploadForm form = Complete(false);
    form.Account.ComboBox_UserName = ticked ? QStringLiteral("kept") : QStringLiteral("dropped");
    form.Account.CheckBox_AutoSaveUserAccount = ticked;
    form.RememberAccount();
    EXPECT_EQ(StoredPasswordFor(form.Account.ComboBox_UserName), ticked ? QStringLiteral(" pw ") : QString());
  }
  UploadForm form;
  form.Open();
  EXPECT_EQ(form.Account.ComboBox_UserName, QStringLiteral("kept"));
  // Clearing empties the name list and the selected name, and removes the stored password.
  form.Account.btnClearUserInfoClick();
  EXPECT_TRUE(form.Account.ComboBox_UserNameItems.isEmpty());
  EXPECT_TRUE(form.Account.ComboBox_UserName.isEmpty());
  EXPECT_TRUE(StoredPasswordFor(QStringLiteral("kept")).isEmpty());
}

}  // namespace
}  // namespace tollimar
