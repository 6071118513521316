#pragma once

#include "convert/output_options.h"

#include <QString>
#include <QStringList>

namespace tollimar {

// The advanced conversion settings ("Convert Video Advanced Setting") as
// plain values: each member holds the text or check state of the control
// it is named after. The settings window binds its widgets to one of these;
// tollimar-cli fills one from its options. Fixed lists hold one of their
// items, or an empty text when nothing is selected.
struct ConversionSettings {
  static QString NoChange() { return QStringLiteral("<No Change>"); }
  static QString Ignore() { return QStringLiteral("<Ignore>"); }

  // Video Setting
  QString ComboBox_VideoEncode = NoChange();    // fixed list
  QString ComboBox_VideoBitrate = NoChange();   // editable, kbit/s
  QString ComboBox_VideoFrameSizeW = NoChange();  // fixed list
  QString ComboBox_VideoFrameSizeH = NoChange();  // fixed list
  QString ComboBox_VideoFrameRate = NoChange();   // editable
  QString ComboBox_AspectRatio = NoChange();      // fixed list
  bool CheckBox_Ev = true;                        // "Enable Video"
  // Audio Setting
  QString ComboBox_AudioEncode = NoChange();      // fixed list
  QString ComboBox_AudioBitrate = NoChange();     // editable, kbit/s
  QString ComboBox_SampleRate = NoChange();       // editable, Hz
  bool CheckBox_Channels = false;
  QString Edit_Channels = QStringLiteral("2");
  bool chkAudioVolume = false;
  QString edtAudioVolume = QStringLiteral("255");
  bool CheckBox_Ea = true;                        // "Enable Audio"
  // CD Video Format
  QString ComboBox_TargetType = Ignore();         // fixed list
  QString ComboBox_NormType = QStringLiteral("auto");  // fixed list

  // The items of the lists.
  static const QStringList& VideoEncodeItems();
  static const QStringList& AudioEncodeItems();
  static const QStringList& FrameSizeItems();
  static const QStringList& FrameRateItems();
  static const QStringList& AspectRatioItems();
  static const QStringList& SampleRateItems();
  static const QStringList& TargetTypeItems();
  static const QStringList& NormTypeItems();

  // Which edits are enabled.
  bool NormTypeEnabled() const { return ComboBox_TargetType != Ignore(); }
  bool ChannelsEditEnabled() const { return CheckBox_Channels; }
  bool VolumeEditEnabled() const { return chkAudioVolume; }

  // btnDefaultClick: every control back to its default.
  void btnDefaultClick();

  // The preset of the format list item with this extension; none for most.
  void ApplyPreset(const QString& extension);

  // Choosing a format item: reset, apply its preset, and give the file name
  // in `fileNameBox` (when it holds one) the item's extension.
  void ComboBox_FileExtChange(const QString& item, QString* fileNameBox = nullptr);

  // Selecting a width or height keeps the pair consistent: a number next to
  // "<No Change>" makes a square size, "<No Change>" clears the other list.
  void SelectFrameSizeW(const QString& width);
  void SelectFrameSizeH(const QString& height);

  // Read settings: a freshly initialised record filled from the controls.
  // The caller sets FileName and FileExt.
  TOutputOptions ReadSettings() const;

  // Show settings: the controls set from a record (editing a task).
  void ShowSettings(const TOutputOptions& options);

  bool operator==(const ConversionSettings&) const = default;
};

// Completes a record for a job: file name and extension, and for ".gif" the
// extra option "pix_fmt=rgb24" after any earlier ones.
void CompleteForJob(TOutputOptions& options, const QString& fileName, const QString& extension);

// When a job starts: the container name of the record's extension when it
// is in the container-name set; otherwise FileFormat stays as it is (empty
// in every record the program makes) and the converter guesses the
// container from the file name.
void SetContainerFormat(TOutputOptions& options);

}  // namespace tollimar
