#pragma once

#include "app/chrome/frameless_dialog.h"
#include "convert/conversion_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tollimar {

namespace chrome {
class PictureButton;
}

// "Convert Video Advanced Setting": the video, audio and CD video settings of
// a conversion, bound to one ConversionSettings. Its owner (a window with a
// format list) creates one, keeps it for its own lifetime and shows it
// modeless, so the values survive closing and reopening it. OK and the close
// button only hide it. The owner reads Settings() when it needs them and
// hands its own values in with SetSettings (a format chosen, a task shown).
class TForm_VCS : public chrome::FramelessDialog {
  Q_OBJECT

 public:
  explicit TForm_VCS(QWidget* owner);

  // The values the controls show.
  const ConversionSettings& Settings() const { return settings_; }
  void SetSettings(const ConversionSettings& settings);

  // Every control back to its default (the invisible reset button).
  void btnDefaultClick();

  // Shows the window beside its owner without blocking it, or raises it.
  void ShowModeless();

 signals:
  // The user changed a value.
  void settingsChanged();

 private:
  void BuildVideoGroup(QWidget* group);
  void BuildAudioGroup(QWidget* group);
  void BuildTargetGroup(QWidget* group);
  QComboBox* FixedList(const QString& name, const QString& caption, const QStringList& items, QString* value);
  QComboBox* EditableList(const QString& name, const QString& caption, const QStringList& items, QString* value);
  QCheckBox* CheckBox(const QString& name, const QString& caption, bool* value);
  QLineEdit* Edit(const QString& name, const QString& caption, QString* value);
  void Changed();
  void Refresh();

  ConversionSettings settings_;
  bool placed_ = false;
  QComboBox* ComboBox_VideoEncode = nullptr;
  QComboBox* ComboBox_VideoBitrate = nullptr;
  QComboBox* ComboBox_VideoFrameSizeW = nullptr;
  QComboBox* ComboBox_VideoFrameSizeH = nullptr;
  QComboBox* ComboBox_VideoFrameRate = nullptr;
  QComboBox* ComboBox_AspectRatio = nullptr;
  QCheckBox* CheckBox_Ev = nullptr;
  QComboBox* ComboBox_AudioEncode = nullptr;
  QComboBox* ComboBox_AudioBitrate = nullptr;
  QComboBox* ComboBox_SampleRate = nullptr;
  QCheckBox* CheckBox_Channels = nullptr;
  QLineEdit* Edit_Channels = nullptr;
  QCheckBox* chkAudioVolume = nullptr;
  QLineEdit* edtAudioVolume = nullptr;
  QCheckBox* CheckBox_Ea = nullptr;
  QComboBox* ComboBox_TargetType = nullptr;
  QLabel* Label_NormType = nullptr;
  QComboBox* ComboBox_NormType = nullptr;
  chrome::PictureButton* btnOK = nullptr;
  chrome::PictureButton* btnDefault = nullptr;
};

}  // namespace tollimar
