/*
 * Checks the format list and the ConversionSettings dialog model without running a converter. The
 * tests cover the list's items and lookups, how choosing a format resets the controls and applies
 * a preset, how control texts become an output-options record through ReadSettings and back
 * through ShowSettings, and the helpers that finish a record for a job. Each item is an extension
 * and a description joined by a backslash.
 */
#include "convert/conversion_settings.h"
#include "convert/format_list.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

// Used only with extensions that are in the list, since FindFormatItem gives -1 for a missing one.
QString Item(const char* extension) { return OutputFormatItems().at(FindFormatItem(QString::fromLatin1(extension))); }

TEST(FormatList, HoldsTheDefaultEntryAndThirtyOneItems) {
  // The list holds one entry more than the items.
  EXPECT_EQ(OutputFormatList().size(), 32);
  EXPECT_EQ(OutputFormatItems().size(), 31);
  EXPECT_EQ(DefaultFormatItem(), QStringLiteral(".mp4\\iPod PSP iPhone Video"));
  EXPECT_TRUE(OutputFormatItems().contains(DefaultFormatItem()));
  EXPECT_TRUE(OutputFormatItems().contains(CaptureFormatItem()));
  // The extension is the text before the backslash, and the description is the text after it.
  EXPECT_EQ(ExtensionOfItem(QStringLiteral(".amr\\Adaptive Multi-Rate(Wideband) Audio")), QStringLiteral(".amr"));
  EXPECT_EQ(DescriptionOfItem(QStringLiteral(".gif\\Graphics Interchange Format")),
            QStringLiteral("Graphics Interchange Format"));
}

TEST(FormatList, FindsTheFirstItemWithExactlyTheExtension) {
  // The match is exact and case-sensitive, so ".MP4" is not found; a missing extension gives -1.
  EXPECT_EQ(FindFormatItem(QStringLiteral(".3g2")), 0);
  EXPECT_EQ(FindFormatItem(QStringLiteral(".mp4")), 12);
  EXPECT_EQ(FindFormatItem(QStringLiteral(".wav")), 30);
  EXPECT_EQ(FindFormatItem(QStringLiteral(".MP4")), -1);
  EXPECT_EQ(FindFormatItem(QStringLiteral(".mkv")), -1);
}

TEST(FormatList, ContainerNameComesFromTheSetIgnoringCase) {
  // The set holds 37 names. Lookup ignores case but returns the extension's own spelling without
  // the dot: ".RoQ" gives "RoQ". ".wmv", ".mkv" and "" give an empty name.
  const struct {
    const char* extension;
    const char* container;
  } cases[] = {{".mp4", "mp4"}, {".MP4", "MP4"}, {".RoQ", "RoQ"}, {".roq", "roq"}, {".wmv", ""},
               {".nut", "nut"}, {".3gp", "3gp"}, {".mkv", ""},   {"", ""}};
  EXPECT_EQ(ContainerNameSet().size(), 37);
  for (const auto& c : cases) {
    EXPECT_EQ(ContainerNameOf(QString::fromLatin1(c.extension)), QString::fromLatin1(c.container)) << c.extension;
  }
}

TEST(FormatList, ChangeFileExtReplacesOnlyTheFileNamesExtension) {
  EXPECT_EQ(ChangeFileExt(QStringLiteral("/v/clip.flv"), QStringLiteral(".mp4")), QStringLiteral("/v/clip.mp4"));
  // A dot in a folder name is not taken as an extension, so "/v.d/clip" gets ".mp4" appended.
  EXPECT_EQ(ChangeFileExt(QStringLiteral("/v.d/clip"), QStringLiteral(".mp4")), QStringLiteral("/v.d/clip.mp4"));
  // Only the last suffix is replaced: "a.b.avi" keeps "a.b".
  EXPECT_EQ(ChangeFileExt(QStringLiteral("a.b.avi"), QStringLiteral(".gif")), QStringLiteral("a.b.gif"));
}

TEST(ConversionSettings, ListsHoldTheirItems) {
  EXPECT_EQ(ConversionSettings::VideoEncodeItems().size(), 46);
  EXPECT_EQ(ConversionSettings::AudioEncodeItems().size(), 41);
  EXPECT_EQ(ConversionSettings::FrameSizeItems().size(), 122);
  // Widths and heights share one list, which ends at "1984".
  EXPECT_EQ(ConversionSettings::FrameSizeItems().last(), QStringLiteral("1984"));
  EXPECT_TRUE(ConversionSettings::FrameSizeItems().contains(QStringLiteral("352")));
  EXPECT_TRUE(ConversionSettings::FrameSizeItems().contains(QStringLiteral("288")));
}

TEST(ConversionSettings, ChoosingAFormatResetsThenAppliesItsPreset) {
  ConversionSettings settings;
  settings.ComboBox_FileExtChange(Item(".mp3"));
  // The mp3 preset switches video off.
  EXPECT_FALSE(settings.CheckBox_Ev);
  EXPECT_EQ(settings.ComboBox_AudioEncode, QStringLiteral("libmp3lame"));
  EXPECT_EQ(settings.ComboBox_AudioBitrate, QStringLiteral("64"));

  settings.ComboBox_FileExtChange(Item(".3gp"));
  EXPECT_TRUE(settings.CheckBox_Ev);
  EXPECT_EQ(settings.ComboBox_VideoFrameSizeW, QStringLiteral("352"));
  EXPECT_EQ(settings.ComboBox_VideoFrameSizeH, QStringLiteral("288"));
  EXPECT_TRUE(settings.CheckBox_Channels);
  EXPECT_EQ(settings.Edit_Channels, QStringLiteral("1"));
  EXPECT_EQ(settings.ComboBox_SampleRate, QStringLiteral("8000"));
  EXPECT_EQ(settings.ComboBox_AudioEncode, QStringLiteral("libamr_nb"));
  // ReadSettings joins width and height with "x" and turns "12.2" kilobits into 12200 bit/s.
  EXPECT_EQ(settings.ReadSettings().FrameSize, QStringLiteral("352x288"));
  EXPECT_EQ(settings.ReadSettings().AudioBitrate, 12200);

  settings.ComboBox_TargetType = QStringLiteral("dvd");
  settings.ComboBox_FileExtChange(Item(".h264"));
  // After the reset, the .h264 choice changes nothing, so even the "dvd" target set before it is
  // gone and the object equals a fresh one.
  EXPECT_EQ(settings, ConversionSettings{});
}

TEST(ConversionSettings, ChoosingAFormatGivesTheFileNameItsExtension) {
  ConversionSettings settings;
  QString name = QStringLiteral("/videos/yt_abc.flv");
  // The name's extension is replaced; an empty name stays empty instead of becoming ".mp4".
  settings.ComboBox_FileExtChange(Item(".mp4"), &name);
  EXPECT_EQ(name, QStringLiteral("/videos/yt_abc.mp4"));
  QString empty;
  settings.ComboBox_FileExtChange(Item(".mp4"), &empty);
  EXPECT_TRUE(empty.isEmpty());
}

TEST(ConversionSettings, FrameSizeListsPairUp) {
  // Choosing a width alone copies it to the height, and choosing a height alone copies it to the
  // width. "<No Change>" in either list sets both lists to it.
  const struct {
    const char* width_first;  // selected first in the width list, "" = skip
    const char* height;       // then in the height list, "" = skip
    const char* expected_w;
    const char* expected_h;
  } cases[] = {
      {"352", "", "352", "352"},
      {"352", "288", "352", "288"},
      {"<No Change>", "", "<No Change>", "<No Change>"},
      {"", "288", "288", "288"},
      {"352", "<No Change>", "<No Change>", "<No Change>"},
  };
  for (const auto& c : cases) {
    ConversionSettings settings;
    if (*c.width_first) settings.SelectFrameSizeW(QString::fromLatin1(c.width_first));
    if (*c.height) settings.SelectFrameSizeH(QString::fromLatin1(c.height));
    EXPECT_EQ(settings.ComboBox_VideoFrameSizeW, QString::fromLatin1(c.expected_w)) << c.width_first << c.height;
    EXPECT_EQ(settings.ComboBox_VideoFrameSizeH, QString::fromLatin1(c.expected_h)) << c.width_first << c.height;
  }
}

TEST(ConversionSettings, NormListIsEnabledOnlyWithATarget) {
  ConversionSettings settings;
  EXPECT_FALSE(settings.NormTypeEnabled());
  settings.ComboBox_TargetType = QStringLiteral("vcd");
  EXPECT_TRUE(settings.NormTypeEnabled());
}

TEST(ConversionSettings, ReadingAnUntouchedDialogGivesAnInitialisedRecord) {
  TOutputOptions initial;
  initial.Initialise();
  EXPECT_EQ(ConversionSettings{}.ReadSettings(), initial);
}

TEST(ConversionSettings, BitrateTextsInKilobitsBecomeBitsPerSecond) {
  // Texts are kilobits, multiplied by 1000 and rounded: "12.2" gives 12200 and "800.00" gives
  // 800000. "0", a negative number or a text that is not a number gives -1. "0.0004" gives 0, not
  // -1, because the test for zero or less is made on the text's value before scaling.
  const struct {
    const char* text;
    int bits;
  } cases[] = {{"12.2", 12200}, {"64", 64000}, {"800.00", 800000}, {"0", -1},
               {"<No Change>", -1}, {"fast", -1}, {"-5", -1}, {"0.0004", 0}};
  for (const auto& c : cases) {
    ConversionSettings settings;
    settings.ComboBox_AudioBitrate = QString::fromLatin1(c.text);
    settings.ComboBox_VideoBitrate = QString::fromLatin1(c.text);
    EXPECT_EQ(settings.ReadSettings().AudioBitrate, c.bits) << c.text;
    EXPECT_EQ(settings.ReadSettings().VideoBitrate, c.bits) << c.text;
  }
}

TEST(ConversionSettings, CheckedBoxesWithUnreadableTextsFallBack) {
  ConversionSettings settings;
  settings.CheckBox_Channels = true;
  settings.Edit_Channels = QString();
  settings.chkAudioVolume = true;
  settings.edtAudioVolume = QString();
  settings.ComboBox_SampleRate = QStringLiteral("22.05k");
  const TOutputOptions options = settings.ReadSettings();
  // An empty channel text falls back to 2 channels, an empty volume to -1, and the sample rate
  // "22.05k" to -1.
  EXPECT_EQ(options.AudioChannels, 2);
  EXPECT_EQ(options.AudioVolume, -1);
  EXPECT_EQ(options.AudioSampleRate, -1);
}

TEST(ConversionSettings, ReadsEveryControlIntoItsField) {
  ConversionSettings settings;
  settings.ComboBox_TargetType = QStringLiteral("svcd");
  settings.ComboBox_NormType = QStringLiteral("ntsc");
  settings.ComboBox_VideoEncode = QStringLiteral("mpeg4");
  settings.ComboBox_VideoBitrate = QStringLiteral("768");
  settings.SelectFrameSizeW(QStringLiteral("320"));
  settings.SelectFrameSizeH(QStringLiteral("240"));
  settings.ComboBox_VideoFrameRate = QStringLiteral("15");
  settings.ComboBox_AspectRatio = QStringLiteral("16:9");
  settings.ComboBox_AudioEncode = QStringLiteral("libfaac");
  settings.ComboBox_SampleRate = QStringLiteral("22050");
  settings.chkAudioVolume = true;
  settings.edtAudioVolume = QStringLiteral("128");
  settings.CheckBox_Ea = false;
  const TOutputOptions options = settings.ReadSettings();
  // "svcd" becomes target type 2 and "ntsc" becomes norm type 2, with NormDefault 1.
  EXPECT_EQ(options.TargetType, 2);
  EXPECT_EQ(options.NormType, 2);
  EXPECT_EQ(options.NormDefault, 1);
  EXPECT_EQ(options.VideoCodec, QStringLiteral("mpeg4"));
  EXPECT_EQ(options.VideoBitrate, 768000);
  EXPECT_EQ(options.FrameSize, QStringLiteral("320x240"));
  EXPECT_EQ(options.FrameRate, QStringLiteral("15"));
  EXPECT_EQ(options.FrameAspect, QStringLiteral("16:9"));
  EXPECT_EQ(options.AudioCodec, QStringLiteral("libfaac"));
  EXPECT_EQ(options.AudioSampleRate, 22050);
  EXPECT_EQ(options.AudioVolume, 128);
  // Clearing the audio box disables audio, while video stays enabled by default.
  EXPECT_TRUE(options.DisableAudio);
  EXPECT_FALSE(options.DisableVideo);
  EXPECT_EQ(options.AudioSync, 0);
}

TEST(ConversionSettings, ShownRecordsReadBackUnchanged) {
  TOutputOptions full;
  full.Initialise();
  full.TargetType = 3;
  full.NormType = 1;
  full.VideoCodec = QStringLiteral("libx264");
  full.VideoBitrate = 800000;
  full.FrameSize = QStringLiteral("352x288");
  full.FrameRate = QStringLiteral("25");
  full.FrameAspect = QStringLiteral("4:3");
  full.AudioCodec = QStringLiteral("libamr_nb");
  full.AudioBitrate = 12200;
  full.AudioChannels = 1;
  full.AudioSampleRate = 8000;
  TOutputOptions silent;
  silent.Initialise();
  silent.AudioVolume = 0;
  TOutputOptions no_video;
  no_video.Initialise();
  no_video.DisableVideo = true;
  // Each record must survive showing and reading back. The silent record keeps volume 0, as
  // distinct from -1.
  for (const TOutputOptions& record : {full, silent, no_video}) {
    ConversionSettings settings;
    settings.ShowSettings(record);
    EXPECT_EQ(settings.ReadSettings(), record);
  }
}

TEST(ConversionSettings, ShowingSettingsLeavesTheControlsOfADisabledStreamAlone) {
  ConversionSettings settings;
  settings.ComboBox_VideoEncode = QStringLiteral("flv");
  settings.ComboBox_AudioEncode = QStringLiteral("mp2");
  TOutputOptions options;
  options.DisableVideo = true;
  options.DisableAudio = true;
  settings.ShowSettings(options);
  // For a disabled stream only the checkbox is cleared. The codec texts keep their earlier values,
  // and the bitrate shows "<No Change>".
  EXPECT_FALSE(settings.CheckBox_Ev);
  EXPECT_FALSE(settings.CheckBox_Ea);
  EXPECT_EQ(settings.ComboBox_VideoEncode, QStringLiteral("flv"));
  EXPECT_EQ(settings.ComboBox_AudioEncode, QStringLiteral("mp2"));
  EXPECT_EQ(settings.ComboBox_VideoBitrate, QStringLiteral("<No Change>"));

  options.DisableVideo = false;
  options.VideoBitrate = 800000;
  settings.ShowSettings(options);
  // 800000 bit/s is shown as "800.00" kilobits. Once video is enabled, the record's codec replaces
  // "flv" with "<No Change>".
  EXPECT_EQ(settings.ComboBox_VideoBitrate, QStringLiteral("800.00"));
  EXPECT_EQ(settings.ComboBox_VideoEncode, QStringLiteral("<No Change>"));
}

TEST(ConversionSettings, CompletingAGifJobAddsTheRgb24OptionAfterEarlierOnes) {
  TOutputOptions options;
  options.ExtOptions = QStringLiteral("g=12");
  CompleteForJob(options, QStringLiteral("/out/a.gif"), QStringLiteral(".gif"));
  EXPECT_EQ(options.FileName, QStringLiteral("/out/a.gif"));
  EXPECT_EQ(options.FileExt, QStringLiteral(".gif"));
  // The rgb24 option is appended after existing extra options, separated by CRLF. An mp4 job gets
  // no extra option.
  EXPECT_EQ(options.ExtOptions, QStringLiteral("g=12\r\npix_fmt=rgb24"));

  TOutputOptions mp4;
  CompleteForJob(mp4, QStringLiteral("/out/a.mp4"), QStringLiteral(".mp4"));
  EXPECT_TRUE(mp4.ExtOptions.isEmpty());
}

TEST(ConversionSettings, ContainerFormatIsSetOnlyForExtensionsInTheSet) {
  TOutputOptions options;
  options.FileExt = QStringLiteral(".wmv");
  SetContainerFormat(options);
  // ".wmv" is not in the container set, so FileFormat stays empty; ".mpeg" gives "mpeg".
  EXPECT_TRUE(options.FileFormat.isEmpty());
  options.FileExt = QStringLiteral(".mpeg");
  SetContainerFormat(options);
  EXPECT_EQ(options.FileFormat, QStringLiteral("mpeg"));
}

}  // namespace
}  // namespace tollimar
