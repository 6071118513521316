/*
 * Holds the conversion dialog's state as combo-box and check-box texts and converts it to and from
 * TOutputOptions. The item lists are function statics built once, and every list except the
 * target-type and norm lists starts with the no-change item. ReadSettings maps texts to options,
 * turning no-change into an empty string or -1, and ShowSettings maps options back to texts.
 * ComboBox_FileExtChange resets everything to defaults and then applies the preset for the chosen
 * extension. CompleteForJob and SetContainerFormat finish a set of options for one output file.
 */
#include "convert/conversion_settings.h"

#include "convert/format_list.h"

#include <QHash>

#include <cmath>

namespace tollimar {
namespace {

// Puts the no-change item first, then the space-separated names: "4:3 5:4" gives {no-change,
// "4:3", "5:4"}.
QStringList WithNoChange(const char* names) {
  QStringList items{ConversionSettings::NoChange()};
  items += QString::fromLatin1(names).split(QLatin1Char(' '));
  return items;
}

// A fixed list shows one of its items or nothing.
QString Select(const QStringList& items, const QString& text) { return items.contains(text) ? text : QString(); }

// Empty selects "<No Change>".
QString SelectOrNoChange(const QStringList& items, const QString& text) {
  return text.isEmpty() ? ConversionSettings::NoChange() : Select(items, text);
}

// Turns the no-change item into an empty string and passes any other text through unchanged.
QString Field(const QString& text) { return text == ConversionSettings::NoChange() ? QString() : text; }

// Converts kbit/s text to bits per second: "12.2" gives 12200, while no-change, unparsable text,
// zero or a negative value give -1.
int Bitrate(const QString& kbits) {
  bool ok = false;
  const double value = Field(kbits).toDouble(&ok);
  const double bits = ok ? value * 1000 : 0;
  return bits > 0 ? static_cast<int>(std::lround(bits)) : -1;
}

int IntegerOr(const QString& text, int fallback) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : fallback;
}

// The reverse of Bitrate with two decimals: 64000 gives "64.00", and zero or -1 gives no-change.
QString KbitText(int bits) {
  return bits > 0 ? QString::number(bits / 1000.0, 'f', 2) : ConversionSettings::NoChange();
}

// An empty string leaves that field as the defaults left it; video_off can only turn video off,
// never on.
struct Preset {
  bool video_off = false;
  QString channels;     // empty: Channels stays unchecked
  QString sample_rate;
  QString audio_bitrate;
  QString frame_width;
  QString frame_height;
  QString video_encoder;
  QString audio_encoder;
};

const QHash<QString, Preset>& Presets() {
  // The table is built by a lambda on the first call and shared by every later call.
  static const QHash<QString, Preset> presets = [] {
    // The .3g2 and .3gp extensions share this one mobile preset.
    const Preset mobile{false, "1", "8000", "12.2", "352", "288", "", "libamr_nb"};
    QHash<QString, Preset> table;
    table.insert(".3g2", mobile);
    table.insert(".3gp", mobile);
    table.insert(".avi", Preset{false, "", "", "", "", "", "wmv2", ""});
    table.insert(".asf", Preset{false, "", "", "", "", "", "msmpeg4", "flac"});
    table.insert(".gxf", Preset{false, "", "48000", "", "", "", "", ""});
    table.insert(".h261", Preset{false, "", "", "", "352", "288", "", ""});
    table.insert(".h263", Preset{false, "", "", "", "352", "288", "", ""});
    table.insert(".mp4", Preset{false, "", "", "", "", "", "mpeg4", ""});
    table.insert(".rm", Preset{false, "", "", "", "", "", "rv10", ""});
    table.insert(".wmv", Preset{false, "", "", "", "", "", "wmv2", "wmav2"});
    // The audio-only presets, .amr and .mp3, switch video off.
    table.insert(".amr", Preset{true, "1", "8000", "12.2", "", "", "", "libamr_nb"});
    table.insert(".mp3", Preset{true, "", "44100", "64", "", "", "", "libmp3lame"});
    table.insert(".wav", Preset{false, "", "44100", "", "", "", "", ""});
    return table;
  }();
  return presets;
}

}  // namespace

const QStringList& ConversionSettings::VideoEncodeItems() {
  static const QStringList items = WithNoChange(
      "asv1 asv2 bmp dnxhd dvvideo ffv1 ffvhuff flashsv flv gif h261 h263 h263p huffyuv jpegls libtheora libx264 "
      "libxvid ljpeg mjpeg mpeg1video mpeg2video mpeg4 msmpeg4 msmpeg4v1 msmpeg4v2 pam pbm pgm pgmyuv png ppm qtrle "
      "rawvideo roqvideo rv10 rv20 sgi svq1 targa tiff wmv1 wmv2 zlib zmbv");
  return items;
}

const QStringList& ConversionSettings::AudioEncodeItems() {
  static const QStringList items = WithNoChange(
      "ac3 adpcm_adx adpcm_ima_qt adpcm_ima_wav adpcm_ms adpcm_swf adpcm_yamaha flac g726 libamr_nb libamr_wb "
      "libfaac libgsm libgsm_ms libmp3lame libvorbis mp2 pcm_alaw pcm_mulaw pcm_s16be pcm_s16le pcm_s24be "
      "pcm_s24daud pcm_s24le pcm_s32be pcm_s32le pcm_s8 pcm_u16be pcm_u16le pcm_u24be pcm_u24le pcm_u32be "
      "pcm_u32le pcm_u8 pcm_zork roq_dpcm sonic sonicls wmav1 wmav2");
  return items;
}

const QStringList& ConversionSettings::FrameSizeItems() {
  static const QStringList items = [] {
    QStringList list{NoChange()};
    // The sizes run from 64 to 1984 in steps of 16, which makes 121 sizes plus the no-change item.
    for (int size = 64; size <= 1984; size += 16) list.append(QString::number(size));
    return list;
  }();
  return items;
}

const QStringList& ConversionSettings::FrameRateItems() {
  static const QStringList items = WithNoChange("10 12 14 15 16 18 20 22 24 25 26 28 30");
  return items;
}

const QStringList& ConversionSettings::AspectRatioItems() {
  static const QStringList items = WithNoChange("4:3 5:4 16:9 16:10");
  return items;
}

const QStringList& ConversionSettings::SampleRateItems() {
  static const QStringList items = WithNoChange("8000 22050 11025 44100");
  return items;
}

const QStringList& ConversionSettings::TargetTypeItems() {
  // Ignore comes first, so it is index 0, the index ReadSettings falls back to.
  static const QStringList items = {Ignore(), QStringLiteral("vcd"), QStringLiteral("svcd"), QStringLiteral("dvd")};
  return items;
}

const QStringList& ConversionSettings::NormTypeItems() {
  static const QStringList items = {QStringLiteral("auto"), QStringLiteral("pal"), QStringLiteral("ntsc")};
  return items;
}

// Assigns a default-constructed value, so every field returns to its member initialiser.
void ConversionSettings::btnDefaultClick() { *this = ConversionSettings{}; }

void ConversionSettings::ApplyPreset(const QString& extension) {
  const auto found = Presets().constFind(extension);
  // An extension with no preset keeps the defaults.
  if (found == Presets().constEnd()) return;
  const Preset& preset = *found;
  if (preset.video_off) CheckBox_Ev = false;
  if (!preset.channels.isEmpty()) {
    CheckBox_Channels = true;
    Edit_Channels = preset.channels;
  }
  if (!preset.sample_rate.isEmpty()) ComboBox_SampleRate = preset.sample_rate;
  if (!preset.audio_bitrate.isEmpty()) ComboBox_AudioBitrate = preset.audio_bitrate;
  // Width and height are set together; every preset that has a width also has a height.
  if (!preset.frame_width.isEmpty()) {
    ComboBox_VideoFrameSizeW = preset.frame_width;
    ComboBox_VideoFrameSizeH = preset.frame_height;
  }
  // When the encoder is not in the list, Select gives an empty string, not the no-change item.
  if (!preset.video_encoder.isEmpty()) ComboBox_VideoEncode = Select(VideoEncodeItems(), preset.video_encoder);
  if (!preset.audio_encoder.isEmpty()) ComboBox_AudioEncode = Select(AudioEncodeItems(), preset.audio_encoder);
}

void ConversionSettings::ComboBox_FileExtChange(const QString& item, QString* fileNameBox) {
  // Reset first, so the previous extension's preset does not carry over.
  btnDefaultClick();
  const QString extension = ExtensionOfItem(item);
  ApplyPreset(extension);
  // The file name is rewritten only when the box holds non-blank text; a null pointer skips it.
  if (fileNameBox && !fileNameBox->trimmed().isEmpty()) *fileNameBox = ChangeFileExt(*fileNameBox, extension);
}

// Keeps width and height either both sized or both no-change: choosing 352 while height is
// no-change also makes height 352.
void ConversionSettings::SelectFrameSizeW(const QString& width) {
  ComboBox_VideoFrameSizeW = Select(FrameSizeItems(), width);
  if (ComboBox_VideoFrameSizeW == NoChange()) {
    ComboBox_VideoFrameSizeH = NoChange();
  } else if (ComboBox_VideoFrameSizeH == NoChange()) {
    ComboBox_VideoFrameSizeH = ComboBox_VideoFrameSizeW;
  }
}

void ConversionSettings::SelectFrameSizeH(const QString& height) {
  ComboBox_VideoFrameSizeH = Select(FrameSizeItems(), height);
  if (ComboBox_VideoFrameSizeH == NoChange()) {
    ComboBox_VideoFrameSizeW = NoChange();
  } else if (ComboBox_VideoFrameSizeW == NoChange()) {
    ComboBox_VideoFrameSizeW = ComboBox_VideoFrameSizeH;
  }
}

TOutputOptions ConversionSettings::ReadSettings() const {
  TOutputOptions options;
  options.Initialise();
  // indexOf gives -1 for text not in the list; that is clamped to index 0.
  options.TargetType = static_cast<int>(TargetTypeItems().indexOf(ComboBox_TargetType));
  if (options.TargetType < 0) options.TargetType = 0;
  options.NormType = static_cast<int>(NormTypeItems().indexOf(ComboBox_NormType));
  if (options.NormType < 0) options.NormType = 0;
  options.VideoCodec = Field(ComboBox_VideoEncode);
  options.FrameRate = Field(ComboBox_VideoFrameRate);
  const QString width = Field(ComboBox_VideoFrameSizeW);
  const QString height = Field(ComboBox_VideoFrameSizeH);
  // A frame size is set only when both sides are set: "352" and "288" give "352x288".
  if (!width.isEmpty() && !height.isEmpty()) options.FrameSize = width + QLatin1Char('x') + height;
  options.FrameAspect = Field(ComboBox_AspectRatio);
  options.AudioCodec = Field(ComboBox_AudioEncode);
  options.VideoBitrate = Bitrate(ComboBox_VideoBitrate);
  options.AudioBitrate = Bitrate(ComboBox_AudioBitrate);
  // No-change becomes an empty string, which does not parse, so the sample rate is -1.
  options.AudioSampleRate = IntegerOr(Field(ComboBox_SampleRate), -1);
  // Checked channels with unparsable text fall back to 2, and unchecked channels give -1.
  options.AudioChannels = CheckBox_Channels ? IntegerOr(Edit_Channels, 2) : -1;
  // "0" gives 0, which is silence; an unchecked box or unparsable text gives -1.
  options.AudioVolume = chkAudioVolume ? IntegerOr(edtAudioVolume, -1) : -1;
  options.DisableVideo = !CheckBox_Ev;
  options.DisableAudio = !CheckBox_Ea;
  options.AudioSync = 0;
  return options;
}

void ConversionSettings::ShowSettings(const TOutputOptions& options) {
  // value() falls back to Ignore or "auto" when the stored index is out of range.
  ComboBox_TargetType = TargetTypeItems().value(options.TargetType, Ignore());
  ComboBox_NormType = NormTypeItems().value(options.NormType, QStringLiteral("auto"));
  CheckBox_Ev = !options.DisableVideo;
  // With video off, the video fields keep their current texts.
  if (CheckBox_Ev) {
    ComboBox_VideoEncode = SelectOrNoChange(VideoEncodeItems(), options.VideoCodec);
    ComboBox_VideoBitrate = KbitText(options.VideoBitrate);
    // Unlike the other fields, the frame rate is shown as stored even when it is not one of the
    // list's items.
    ComboBox_VideoFrameRate = options.FrameRate.isEmpty() ? NoChange() : options.FrameRate;
    ComboBox_AspectRatio = SelectOrNoChange(AspectRatioItems(), options.FrameAspect);
    // "352x288" splits into a pair; anything that is not exactly two parts shows no-change for
    // both sides.
    const QStringList size = options.FrameSize.split(QLatin1Char('x'));
    const bool pair = size.size() == 2;
    ComboBox_VideoFrameSizeW = pair ? SelectOrNoChange(FrameSizeItems(), size[0]) : NoChange();
    ComboBox_VideoFrameSizeH = pair ? SelectOrNoChange(FrameSizeItems(), size[1]) : NoChange();
  }
  CheckBox_Ea = !options.DisableAudio;
  if (CheckBox_Ea) {
    ComboBox_AudioEncode = SelectOrNoChange(AudioEncodeItems(), options.AudioCodec);
    // A volume of 0 (silence) is a setting too: it must survive editing.
    chkAudioVolume = options.AudioVolume >= 0;
    if (chkAudioVolume) edtAudioVolume = QString::number(options.AudioVolume);
    // A channel count of zero or less leaves Channels unchecked and Edit_Channels untouched.
    CheckBox_Channels = options.AudioChannels > 0;
    if (CheckBox_Channels) Edit_Channels = QString::number(options.AudioChannels);
    ComboBox_SampleRate = options.AudioSampleRate > 0 ? QString::number(options.AudioSampleRate) : NoChange();
    ComboBox_AudioBitrate = KbitText(options.AudioBitrate);
  }
}

void CompleteForJob(TOutputOptions& options, const QString& fileName, const QString& extension) {
  options.FileName = fileName;
  options.FileExt = extension;
  // For .gif output, a pix_fmt line is appended to ExtOptions after a CRLF.
  if (extension == QLatin1String(".gif")) options.ExtOptions += QStringLiteral("\r\npix_fmt=rgb24");
}

void SetContainerFormat(TOutputOptions& options) {
  const QString name = ContainerNameOf(options.FileExt);
  // An extension with no known container name leaves FileFormat unchanged.
  if (!name.isEmpty()) options.FileFormat = name;
}

}  // namespace tollimar
