/*
 * Tests the add-task form's logic without widgets: how the address decides the name, the account
 * group and conversion; the order of OK's checks; the paths and options of a filled task; how an
 * edited task round-trips; and what OK remembers. Fixture tests get a fresh program folder from
 * TempHome, so remembered addresses, folders and accounts start empty. Forms come from Opened(),
 * which points the output folder into that home.
 */
#include "tasks/add_task_form.h"

#include "account/account_store.h"
#include "account/password_cipher.h"
#include "convert/format_list.h"
#include "support/file_bytes.h"
#include "support/temp_home.h"
#include "tasks/collapse_backslashes.h"
#include "tasks/settings.h"

#include <QDir>
#include <QFileInfo>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace tollimar {
namespace {

using sites::VideoSiteKind;

// The format list entry for an extension, as the form's format combo would pass it to
// ComboBox_FileExtChange.
QString Item(const char* extension) { return OutputFormatItems().at(FindFormatItem(QString::fromLatin1(extension))); }

// Stores an account as the form would, with the password encrypted under a key text derived from
// the name.
void StoreAccount(const QString& name, const QString& password) {
  account::SaveAccount(name, account::EncryptPassword(password, account::AccountKeyText(name)));
}

class AddTaskFormTest : public ::testing::Test {
 protected:
  // A form opened for a new task, saving into this test's output folder.
  AddTaskForm Opened(TaskKinds mode) {
    // Open comes first so that any folder it fills in is then replaced by this test's own.
    AddTaskForm form;
    form.Open(mode);
    form.Edit_VideoDescFolder = out();
    return form;
  }
  // The out/ folder does not exist yet, and a passing Check creates it.
  QString out() const { return home_.path() + QStringLiteral("out/"); }

  test::TempHome home_;
};

// Every run of "/" becomes one, including a leading double one; empty stays empty.
TEST(CollapseBackslashes, EveryDoubledSeparatorBecomesOne) {
  const struct {
    const char* path;
    const char* collapsed;
  } cases[] = {{"/v//a.flv", "/v/a.flv"},       {"/v////a.flv", "/v/a.flv"}, {"//server/share/", "/server/share/"},
               {"/v/", "/v/"},                  {"", ""},                    {"///", "/"}};
  for (const auto& c : cases)
    EXPECT_EQ(CollapseBackslashes(QString::fromLatin1(c.path)), QString::fromLatin1(c.collapsed)) << c.path;
  EXPECT_EQ(JoinFolderAndName(QStringLiteral("/v/"), QStringLiteral("a.mp4")), QStringLiteral("/v/a.mp4"));
}

TEST_F(AddTaskFormTest, TheAddressAnalysisDecidesNameAccountGroupAndConversion) {
  struct Case {
    const char* address;
    VideoSiteKind kind;
    const char* label;
    bool accountGroup;
    bool convertAllowed;
    const char* name;           // "Convert Video" unticked
    const char* convertedName;  // ticked before, with the default format
    const char* downloadExt;
  };
  // The YouTube name takes the v value only up to the next "&", and the other site's name has its
  // extension lowercased. The empty address still reports ".flv" as its download extension.
  const Case cases[] = {
      {"http://www.youtube.com/watch?v=AbC_12&feature=x", VideoSiteKind::vsYouTube, "File is video from Youtube",
       true, true, "yt_AbC_12.flv", "yt_AbC_12.mp4", ".flv"},
      {"http://video.google.com/videoplay?docid=123", VideoSiteKind::vsGoogleVideo, "File is video from google",
       false, true, "gl_123.flv", "gl_123.mp4", ".flv"},
      {"http://video.yahoo.com/watch/11/22", VideoSiteKind::vsYahooVideo, "File is video from yahoo", false, true,
       "yh_22.flv", "yh_22.mp4", ".flv"},
      {"http://media.example/Holiday.AVI", VideoSiteKind::vsOtherSite, "File is video from other site", false, true,
       "Holiday.avi", "Holiday.mp4", ".avi"},
      {"http://media.example/song.wma", VideoSiteKind::vsOtherFile, "File is unknown", false, false, "song.wma",
       "song.wma", ".wma"},
      {"http://media.example/", VideoSiteKind::vsEmpty, "...", false, false, "", "", ".flv"},
  };
  for (const Case& c : cases) {
    // Ticking before typing the address shows that the address analysis clears the tick where
    // conversion is not allowed and keeps it elsewhere.
    for (const bool ticked : {false, true}) {
      AddTaskForm form = Opened(tkDownload);
      form.CheckBox_ConvertVideoClick(ticked);
      form.Edit_URLChange(QString::fromLatin1(c.address));
      EXPECT_EQ(form.AddressKind, c.kind) << c.address;
      EXPECT_EQ(form.Label_URLis, QLatin1String(c.label)) << c.address;
      EXPECT_EQ(form.GroupBox_YouTubrAccountVisible, c.accountGroup) << c.address;
      EXPECT_EQ(form.CheckBox_ConvertVideoEnabled, c.convertAllowed) << c.address;
      EXPECT_EQ(form.CheckBox_ConvertVideo, ticked && c.convertAllowed) << c.address;
      // The format combo follows the tick, so it is disabled for a file that cannot be converted.
      EXPECT_EQ(form.ComboBox_FileExtEnabled(), ticked && c.convertAllowed) << c.address;
      // A ticked, convertible address gets the default format's extension (.mp4); an unticked one
      // keeps the download extension.
      EXPECT_EQ(form.Edit_VideoDescFileName, QLatin1String(ticked ? c.convertedName : c.name)) << c.address;
      EXPECT_EQ(form.DownloadExt, QLatin1String(c.downloadExt)) << c.address;
    }
  }
}

// One form goes through the steps in order, and each name depends on what the earlier steps left.
TEST_F(AddTaskFormTest, TheFileNameFollowsConvertVideoAndTheFormat) {
  AddTaskForm form = Opened(tkDownload);
  form.Edit_URLChange(QStringLiteral("http://media.example/talk.avi"));
  const struct Step {
    std::function<void()> act;
    const char* name;
  } steps[] = {
      {[&] { form.CheckBox_ConvertVideoClick(true); }, "talk.mp4"},
      {[&] { form.ComboBox_FileExtChange(Item(".mp3")); }, "talk.mp3"},
      // Unticked, the name takes the downloaded file's own extension back.
      {[&] { form.CheckBox_ConvertVideoClick(false); }, "talk.avi"},
      // A format chosen while unticked still renames, as the format list does.
      {[&] { form.ComboBox_FileExtChange(Item(".wav")); }, "talk.wav"},
      {[&] { form.Edit_URLChange(QStringLiteral("http://www.youtube.com/watch?v=Z9")); }, "yt_Z9.flv"},
      {[&] { form.CheckBox_ConvertVideoClick(true); }, "yt_Z9.wav"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(form.Edit_VideoDescFileName, QLatin1String(step.name));
  }
  // The .wav chosen last set the sample rate to 44100, and neither the new address nor the ticking
  // reset it.
  EXPECT_EQ(form.Settings.ComboBox_SampleRate, QStringLiteral("44100")) << "the last format's preset holds";
}

TEST_F(AddTaskFormTest, TheConvertPageAlwaysConvertsAndNamesTheOutputAfterTheSource) {
  // The convert page locks the convert box on and leaves the format combo enabled.
  AddTaskForm form = Opened(tkConvert);
  EXPECT_FALSE(form.IsDownloadPage());
  EXPECT_EQ(form.Title(), QStringLiteral("Convert Video"));
  EXPECT_TRUE(form.CheckBox_ConvertVideo);
  EXPECT_FALSE(form.CheckBox_ConvertVideoEnabled);
  EXPECT_TRUE(form.ComboBox_FileExtEnabled());

  form.SourceFileChange(QStringLiteral("/clips/my talk.avi"));
  EXPECT_EQ(form.Edit_VideoDescFileName, QStringLiteral("my talk.mp4"));
  // The memo is filled by hand so the next source change can be seen to empty it.
  form.Memo_InfileInfo = {QStringLiteral("old")};
  form.SourceFileChange(QStringLiteral("/clips/other.mov"));
  EXPECT_TRUE(form.Memo_InfileInfo.isEmpty());
  // A description that arrives for a file that is no longer the source is refused and leaves the
  // memo empty.
  EXPECT_FALSE(form.ShowMediaDescription(QStringLiteral("/clips/my talk.avi"), {QStringLiteral("stale")}));
  EXPECT_TRUE(form.Memo_InfileInfo.isEmpty());
  EXPECT_TRUE(form.ShowMediaDescription(QStringLiteral("/clips/other.mov"), {QStringLiteral("Duration: 00:01")}));
  EXPECT_EQ(form.Memo_InfileInfo, QStringList{QStringLiteral("Duration: 00:01")});
  // A source ending in "/" has no name part, so the output name becomes empty.
  form.SourceFileChange(QStringLiteral("/clips/"));
  EXPECT_EQ(form.Edit_VideoDescFileName, QString());
}

// Each case breaks more than one rule where it can, so the field it reports shows which check runs
// first.
TEST_F(AddTaskFormTest, OkChecksRunInOrderAndNameTheFirstFailingField) {
  const QString source = home_.file(QStringLiteral("clip.avi"));
  test::WriteAll(source, "clip");
  // A folder cannot be made under a regular file, so this path always fails folder creation.
  const QString blocked = source + QStringLiteral("/sub/");  // a folder below a file
  struct Case {
    const char* name;
    TaskKinds mode;
    std::function<void(AddTaskForm&)> set;
    AddTaskField field;
    const char* message;
  };
  const Case cases[] = {
      {"address of spaces before a bad folder", tkDownload,
       [&](AddTaskForm& f) {
         // The address fails first although the folder is blocked too, so the address is checked
         // before the folder.
         f.Edit_URLChange(QStringLiteral("   "));
         f.Edit_VideoDescFileName = QStringLiteral("a.flv");
         f.Edit_VideoDescFolder = blocked;
       },
       AddTaskField::Edit_URL, "Please enter the URL of the video!"},
      {"missing source", tkConvert, [&](AddTaskForm& f) { f.SourceFileChange(source + QStringLiteral(".none")); },
       AddTaskField::Edit_LocalVideoFileName, "Please enter the File Name of the local video!"},
      {"a folder as source", tkConvert, [&](AddTaskForm& f) { f.SourceFileChange(home_.path()); },
       AddTaskField::Edit_LocalVideoFileName, "Please enter the File Name of the local video!"},
      {"no name from the address", tkDownload,
       [&](AddTaskForm& f) { f.Edit_URLChange(QStringLiteral("http://media.example/")); },
       AddTaskField::Edit_VideoDescFileName, "Please enter the File Name of the video!"},
      {"a name that is only a folder", tkConvert,
       [&](AddTaskForm& f) {
         f.SourceFileChange(source);
         // A name ending in "/" has no file part and fails as a missing name.
         f.Edit_VideoDescFileName = QStringLiteral("sub/");
       },
       AddTaskField::Edit_VideoDescFileName, "Please enter the File Name of the video!"},
      {"empty folder", tkConvert,
       [&](AddTaskForm& f) {
         f.SourceFileChange(source);
         // A folder of only a space counts as empty and fails with the creation message.
         f.Edit_VideoDescFolder = QStringLiteral(" ");
       },
       AddTaskField::Edit_VideoDescFolder, "Unable to create directory"},
      {"folder that cannot be made", tkDownload,
       [&](AddTaskForm& f) {
         f.Edit_URLChange(QStringLiteral("http://media.example/a.flv"));
         f.Edit_VideoDescFolder = blocked;
       },
       AddTaskField::Edit_VideoDescFolder, "Video output directory could not be created,please redesignate."},
  };
  for (const Case& c : cases) {
    AddTaskForm form = Opened(c.mode);
    c.set(form);
    // AddTaskCheck converts to false on failure and carries the failing field with its status.
    const AddTaskCheck check = form.Check();
    EXPECT_FALSE(check) << c.name;
    EXPECT_EQ(check.Field, c.field) << c.name;
    EXPECT_EQ(check.Status.Error(), QLatin1String(c.message)) << c.name;
  }
}

TEST_F(AddTaskFormTest, APassingCheckCreatesTheFolderWithItsParents) {
  AddTaskForm form = Opened(tkDownload);
  form.Edit_URLChange(QStringLiteral("http://media.example/a.flv"));
  form.Edit_VideoDescFolder = out() + QStringLiteral("x/y");
  // On failure the message is printed, which tells why the folder was not accepted.
  ASSERT_TRUE(form.Check()) << form.Check().Status.Error().toStdString();
  EXPECT_TRUE(QFileInfo(out() + QStringLiteral("x/y")).isDir());
}

TEST_F(AddTaskFormTest, OkFillsANewTask) {
  const QString source = home_.file(QStringLiteral("clip.avi"));
  test::WriteAll(source, QByteArray(1234, 'c'));
  // DlTemp under the program folder holds downloads that are converted afterwards.
  const QString dlTemp = home_.file(QStringLiteral("DlTemp/"));
  struct Expected {
    TaskKinds kinds;
    QString source;
    QString downloadFile;
    QString convertFile;
    QString downloadExt;
    QString outputExt;
    qint64 sourceSize;
  };
  struct Case {
    const char* name;
    TaskKinds mode;
    std::function<void(AddTaskForm&)> set;
    Expected expected;
  };
  // The spaces around the address stay in the task's Source, as the first two cases expect.
  const QString youTube = QStringLiteral(" http://www.youtube.com/watch?v=AbC ");
  const Case cases[] = {
      {"download only, straight into the folder", tkDownload,
       [&](AddTaskForm& f) { f.Edit_URLChange(youTube); },
       {tkDownload, youTube, out() + "yt_AbC.flv", "", ".flv", ".flv", 0}},
      {"converted download, first into DlTemp", tkDownload,
       [&](AddTaskForm& f) {
         f.Edit_URLChange(youTube);
         // A converted download goes first to DlTemp, named after the output with the download
         // extension added: "yt_AbC.mp4" plus ".flv".
         f.CheckBox_ConvertVideoClick(true);
       },
       {tkDownload | tkConvert, youTube, dlTemp + "yt_AbC.mp4.flv", out() + "yt_AbC.mp4", ".flv", ".mp4", 0}},
      {"converted direct link keeps its own extension in DlTemp", tkDownload,
       [&](AddTaskForm& f) {
         f.Edit_URLChange(QStringLiteral("http://media.example/Talk.MOV"));
         f.CheckBox_ConvertVideoClick(true);
         f.ComboBox_FileExtChange(Item(".flv"));
         // The doubled separators collapse, giving out/deep/Talk.flv. The DlTemp name adds the
         // source's lowercased extension: "Talk.flv" plus ".mov".
         f.Edit_VideoDescFolder = out() + QStringLiteral("//deep//");
       },
       {tkDownload | tkConvert, "http://media.example/Talk.MOV", dlTemp + "Talk.flv.mov", out() + "deep/Talk.flv",
        ".mov", ".flv", 0}},
      {"conversion of a local file", tkConvert,
       [&](AddTaskForm& f) {
         f.SourceFileChange(source);
         // A local conversion still gets a DlTemp name with ".flv", and SourceSize is the 1234
         // bytes of the source file.
         f.ComboBox_FileExtChange(Item(".mp3"));
       },
       {tkConvert, source, dlTemp + "clip.mp3.flv", out() + "clip.mp3", ".flv", ".mp3", 1234}},
  };
  for (const Case& c : cases) {
    AddTaskForm form = Opened(c.mode);
    c.set(form);
    ASSERT_TRUE(form.Check()) << c.name;
    const Outcome<TaskPtr> filled = form.FillTask();
    ASSERT_TRUE(filled) << c.name;
    const TzelTaskItem& task = *filled.Value();
    const Expected& e = c.expected;
    // A task made by the form has Row -1.
    EXPECT_EQ(task.Row, -1) << c.name;
    EXPECT_EQ(task.Kinds, e.kinds) << c.name;
    EXPECT_EQ(task.Source, e.source) << c.name;
    EXPECT_EQ(task.DownloadFile, e.downloadFile) << c.name;
    EXPECT_EQ(task.ConvertFile, e.convertFile) << c.name;
    EXPECT_EQ(task.DownloadExt, e.downloadExt) << c.name;
    EXPECT_EQ(task.OutputExt, e.outputExt) << c.name;
    EXPECT_EQ(task.SourceSize, e.sourceSize) << c.name;
    // Only a task that converts gets output options; a download-only task keeps the default ones.
    if (task.Kinds & tkConvert) {
      EXPECT_EQ(task.OutputOptions.FileName, e.convertFile) << c.name;
      EXPECT_EQ(task.OutputOptions.FileExt, e.outputExt) << c.name;
    } else {
      EXPECT_EQ(task.OutputOptions, TOutputOptions{}) << c.name;
    }
    // DlTemp is created only for download plus convert. Removing it after each case keeps the next
    // case from seeing it.
    EXPECT_EQ(QFileInfo(dlTemp).isDir(), (task.Kinds & tkDownload) && (task.Kinds & tkConvert)) << c.name;
    QDir(dlTemp).removeRecursively();
  }
}

TEST_F(AddTaskFormTest, TheOutputOptionsComeFromTheAdvancedSettings) {
  AddTaskForm form = Opened(tkDownload);
  form.Edit_URLChange(QStringLiteral("http://www.youtube.com/watch?v=AbC"));
  form.CheckBox_ConvertVideoClick(true);
  form.ComboBox_FileExtChange(Item(".gif"));
  form.Settings.ComboBox_VideoBitrate = QStringLiteral("300");
  // The refine hook runs before the format adds its own line, so "g=12" comes before the .gif
  // line.
  form.RefineOutputOptions = [](TOutputOptions& options) { options.ExtOptions = QStringLiteral("g=12"); };
  ASSERT_TRUE(form.Check());
  const TOutputOptions options = form.FillTask().Value()->OutputOptions;
  // The setting "300" becomes 300000 in the options.
  EXPECT_EQ(options.VideoBitrate, 300000);
  EXPECT_EQ(options.ExtOptions, QStringLiteral("g=12\r\npix_fmt=rgb24")) << "the .gif line comes last";
  EXPECT_EQ(options.FileName, out() + QStringLiteral("yt_AbC.gif"));
}

TEST_F(AddTaskFormTest, OnlyAYouTubeDownloadCarriesTheAccount) {
  const struct {
    const char* address;
    const char* userName;
  } cases[] = {{"http://www.youtube.com/watch?v=AbC", "joe"}, {"http://media.example/a.flv", ""}};
  for (const auto& c : cases) {
    AddTaskForm form = Opened(tkDownload);
    form.Edit_URLChange(QString::fromLatin1(c.address));
    // The spaces around the name are trimmed and those around the password are kept, and only for
    // the YouTube address.
    form.ComboBox_UserName = QStringLiteral("  joe ");
    form.MaskEdit_Password = QStringLiteral(" pw ");
    ASSERT_TRUE(form.Check());
    const TaskPtr task = form.FillTask().Value();
    EXPECT_EQ(task->UserName, QLatin1String(c.userName)) << c.address;
    EXPECT_EQ(task->Password, *c.userName ? QStringLiteral(" pw ") : QString()) << c.address;
  }
}

// Opening a task and pressing OK without a change gives back the same task.
TEST_F(AddTaskFormTest, EditingATaskShowsItAndOkWithoutChangesKeepsIt) {
  const QString source = home_.file(QStringLiteral("clip.avi"));
  test::WriteAll(source, QByteArray(99, 'c'));
  // Builds a task through the form just as OK would, so the cases below start from a real filled
  // task.
  const auto made = [&](TaskKinds mode, const std::function<void(AddTaskForm&)>& set) {
    AddTaskForm form = Opened(mode);
    set(form);
    EXPECT_TRUE(form.Check());
    return form.FillTask().Value();
  };
  const struct Case {
    const char* name;
    TaskPtr task;
    // The format combo shows the item of the task's output extension, even for a download that
    // does not convert.
    const char* format;  // the item selected on opening; "" none
    bool page;           // download page
  } cases[] = {
      {"download", made(tkDownload, [](AddTaskForm& f) {
         f.Edit_URLChange(QStringLiteral("http://www.youtube.com/watch?v=AbC"));
         f.Edit_VideoDescFileName = QStringLiteral("My title.flv");
         f.ComboBox_UserName = QStringLiteral("joe");
         f.MaskEdit_Password = QStringLiteral("pw");
       }), ".mp4", true},
      {"download converted to mp3 with settings", made(tkDownload, [](AddTaskForm& f) {
         f.Edit_URLChange(QStringLiteral("http://media.example/a.avi"));
         f.CheckBox_ConvertVideoClick(true);
         f.ComboBox_FileExtChange(Item(".mp3"));
         f.Settings.chkAudioVolume = true;
         f.Settings.edtAudioVolume = QStringLiteral("0");
         f.Settings.ComboBox_AudioBitrate = QStringLiteral("96");
       }), ".mp3", true},
      {"conversion with a frame size", made(tkConvert, [&](AddTaskForm& f) {
         f.SourceFileChange(source);
         f.ComboBox_FileExtChange(Item(".3gp"));
         f.Settings.SelectFrameSizeW(QStringLiteral("176"));
         f.Settings.ComboBox_TargetType = QStringLiteral("vcd");
       }), ".3gp", false},
  };
  for (const Case& c : cases) {
    const TzelTaskItem before = *c.task;
    AddTaskForm form;
    // Every case opens in download mode, yet the conversion case shows the convert page, so the
    // page follows the task's kinds.
    form.Open(tkDownload, c.task);
    EXPECT_EQ(form.IsDownloadPage(), c.page) << c.name;
    EXPECT_EQ(form.SelectedExtension(), QLatin1String(c.format)) << c.name;
    if (before.Kinds & tkConvert) {
      EXPECT_EQ(form.Settings.ReadSettings().AudioVolume, before.OutputOptions.AudioVolume) << c.name;
    }
    // Cancel: nothing of the task changes while the form is changed.
    form.Edit_URLChange(QStringLiteral("http://media.example/other.avi"));
    form.ComboBox_FileExtChange(Item(".wav"));
    EXPECT_EQ(c.task->Source, before.Source) << c.name;
    EXPECT_EQ(c.task->OutputOptions, before.OutputOptions) << c.name;

    // A fresh form on the same task, with OK pressed and no change, must reproduce every field.
    AddTaskForm again;
    again.Open(tkDownload, c.task);
    ASSERT_TRUE(again.Check()) << c.name;
    ASSERT_TRUE(again.FillTask()) << c.name;
    const TzelTaskItem& after = *c.task;
    EXPECT_EQ(after.Kinds, before.Kinds) << c.name;
    EXPECT_EQ(after.Source, before.Source) << c.name;
    EXPECT_EQ(after.DownloadFile, before.DownloadFile) << c.name;
    EXPECT_EQ(after.ConvertFile, before.ConvertFile) << c.name;
    EXPECT_EQ(after.DownloadExt, before.DownloadExt) << c.name;
    EXPECT_EQ(after.OutputExt, before.OutputExt) << c.name;
    EXPECT_EQ(after.OutputOptions, before.OutputOptions) << c.name;
    EXPECT_EQ(after.UserName, before.UserName) << c.name;
    EXPECT_EQ(after.Password, before.Password) << c.name;
    // FillTask writes into the task object that was opened rather than making a new one.
    EXPECT_EQ(again.Task(), c.task) << c.name;
  }
}

TEST_F(AddTaskFormTest, AnEditedTaskWhoseExtensionTheListLacksKeepsIt) {
  TaskPtr task = TaskNew();
  task->Kinds = tkConvert;
  task->Source = home_.file(QStringLiteral("clip.avi"));
  test::WriteAll(task->Source, "c");
  // .mkv is not in the format list, so no item can be selected for it.
  task->ConvertFile = out() + QStringLiteral("clip.mkv");
  task->OutputExt = QStringLiteral(".mkv");
  AddTaskForm form;
  form.Open(tkConvert, task);
  // No item matches, so the combo is empty, yet the name and output extension keep .mkv.
  EXPECT_EQ(form.ComboBox_FileExt, QString());
  EXPECT_EQ(form.Edit_VideoDescFileName, QStringLiteral("clip.mkv"));
  ASSERT_TRUE(form.Check());
  EXPECT_EQ(form.FillTask().Value()->OutputExt, QStringLiteral(".mkv"));
}

TEST_F(AddTaskFormTest, OkRemembersTheAddressOnceTheFolderAndTheAccount) {
  StoreAccount(QStringLiteral("other"), QStringLiteral("x"));
  struct Case {
    const char* address;
    bool save;
    const char* storedAfter;  // the stored password of "joe" afterwards
  };
  // The first case saves nothing, and the second is not YouTube, so it has no account group. Only
  // the third stores joe's password, and "other" stored before shows that other accounts stay
  // apart.
  const Case cases[] = {
      {"http://www.youtube.com/watch?v=AbC", false, ""},
      {"http://media.example/a.flv", true, ""},  // no account group: nothing saved
      {"http://www.youtube.com/watch?v=AbC", true, "pw"},
  };
  for (const Case& c : cases) {
    AddTaskForm form = Opened(tkDownload);
    form.Edit_URLChange(QString::fromLatin1(c.address));
    form.ComboBox_UserName = QStringLiteral(" joe ");
    form.MaskEdit_Password = QStringLiteral("pw");
    form.CheckBox_AutoSaveUserAccount = c.save;
    ASSERT_TRUE(form.Check());
    ASSERT_TRUE(form.FillTask());
    // RememberChoices is called after a successful FillTask, as OK would do.
    form.RememberChoices();
    EXPECT_EQ(account::StoredPasswordFor(QStringLiteral("joe")), QLatin1String(c.storedAfter)) << c.address;
  }
  // The YouTube address, used twice, is stored once, in the order the addresses were first used.
  EXPECT_EQ(ReadAddressHistory(),
            (QStringList{QStringLiteral("http://www.youtube.com/watch?v=AbC"), QStringLiteral("http://media.example/a.flv")}));
  EXPECT_EQ(ReadDefaultDownloadFolder(), out());
  EXPECT_EQ(account::ReadDefaultAccount().UserName, QStringLiteral("joe"));

  AddTaskForm next;
  // A new form reads back the stored history, folder and default account.
  next.Open(tkDownload);
  EXPECT_EQ(next.Edit_URLItems.size(), 2);
  EXPECT_EQ(next.Edit_VideoDescFolder, out());
  EXPECT_EQ(next.ComboBox_UserName, QStringLiteral("joe")) << "the saved account is the default";
  EXPECT_EQ(next.MaskEdit_Password, QStringLiteral("pw"));
  // Clearing empties both the form's list and the stored history.
  next.btnClearAllURLClick();
  EXPECT_TRUE(next.Edit_URLItems.isEmpty());
  EXPECT_TRUE(ReadAddressHistory().isEmpty());
}

TEST_F(AddTaskFormTest, ChoosingAnAccountNameFillsItsPasswordOrEmptiesIt) {
  StoreAccount(QStringLiteral("Joe"), QStringLiteral("s3cret"));
  ASSERT_TRUE(QFile::exists(SettingsFilePath()));
  const struct {
    const char* name;
    const char* password;
  } cases[] = {{"Joe", "s3cret"}, {"  jOE ", "s3cret"}, {"ann", ""}, {"", ""}};
  AddTaskForm form = Opened(tkDownload);
  for (const auto& c : cases) {
    // A typed password is set before each choice to show the choice replaces it.
    form.MaskEdit_Password = QStringLiteral("typed before");
    form.ComboBox_UserNameChange(QString::fromLatin1(c.name));
    EXPECT_EQ(form.MaskEdit_Password, QLatin1String(c.password)) << c.name;
  }
  // A stored password that cannot be read gives an empty one.
  form.StoredPasswords = {QStringLiteral("not hex")};
  // StoredPasswords is replaced with one that cannot be decoded, so choosing Joe gives an empty
  // password.
  form.ComboBox_UserNameChange(QStringLiteral("Joe"));
  EXPECT_EQ(form.MaskEdit_Password, QString());
}

TEST_F(AddTaskFormTest, AnEditedTaskKeepsItsOwnAccountInsteadOfTheDefault) {
  StoreAccount(QStringLiteral("joe"), QStringLiteral("pw"));
  TaskPtr task = TaskNew();
  task->Kinds = tkDownload;
  task->Source = QStringLiteral("http://www.youtube.com/watch?v=AbC");
  task->DownloadFile = out() + QStringLiteral("a.flv");
  AddTaskForm form;
  form.Open(tkDownload, task);
  // The stored account is not filled in for an edited task that has none of its own.
  EXPECT_EQ(form.ComboBox_UserName, QString());
  EXPECT_EQ(form.Edit_VideoDescFileName, QStringLiteral("a.flv"));
  EXPECT_EQ(form.Title(), QStringLiteral("Download Video"));
}

TEST_F(AddTaskFormTest, FolderChosenInTheBrowserEndsWithOneSeparator) {
  AddTaskForm form = Opened(tkDownload);
  // A folder that already ends in "/" keeps it, and one without gets one, so both calls give the
  // same text.
  form.ChooseFolder(QStringLiteral("/srv/video/"));
  EXPECT_EQ(form.Edit_VideoDescFolder, QStringLiteral("/srv/video/"));
  form.ChooseFolder(QStringLiteral("/srv/video"));
  EXPECT_EQ(form.Edit_VideoDescFolder, QStringLiteral("/srv/video/"));
}

}  // namespace
}  // namespace tollimar
