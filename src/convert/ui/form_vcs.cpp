/*
 * Shows a non-modal settings dialog that edits its own copy of a ConversionSettings. Each control
 * writes its value into a member of settings_ through a connected lambda and then calls Changed.
 * Changed redraws every control from settings_ and emits settingsChanged. Refresh blocks the
 * signals of lists and tick boxes while it sets them, so showing a value never writes it back or
 * emits again. The two frame-size lists bypass the direct write and go through the settings'
 * select methods, which keep width and height consistent. The Default button is built but hidden.
 */
#include "convert/ui/form_vcs.h"

#include "app/chrome/picture_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace tollimar {
namespace {

chrome::PictureButton* FaceButton(const QString& name, const QString& caption, QWidget* parent) {
  // All dialog buttons here are 88x26 pixels.
  return chrome::FaceButton(name, caption, QSize(88, 26), parent);
}

QLabel* Caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// A fixed list shows its item, or nothing when the value is not one.
void ShowListValue(QComboBox* list, const QString& value) {
  // Blocked so showing the value does not reach the lambdas that write settings_ and emit
  // settingsChanged.
  const QSignalBlocker block(list);
  if (list->isEditable()) {
    // The edit text is replaced only when it differs, so the caret of a list being typed in stays
    // put.
    if (list->currentText() != value) list->setEditText(value);
  } else {
    // findText gives -1 for a value that is not an item, and index -1 clears the list so it shows
    // nothing.
    list->setCurrentIndex(list->findText(value, Qt::MatchExactly));
  }
}

}  // namespace

TForm_VCS::TForm_VCS(QWidget* owner)
    : FramelessDialog(QStringLiteral("Convert Video Advanced Setting"), true, owner) {
  setObjectName(QStringLiteral("TForm_VCS"));
  // Non-modal: ShowModeless shows it and the owner stays usable.
  setModal(false);

  auto* video = new QGroupBox(QStringLiteral("Video Setting"), body());
  video->setObjectName(QStringLiteral("GroupBox_Video"));
  auto* audio = new QGroupBox(QStringLiteral("Audio Setting"), body());
  audio->setObjectName(QStringLiteral("GroupBox_Audio"));
  auto* target = new QGroupBox(QStringLiteral("CD Video Format"), body());
  target->setObjectName(QStringLiteral("GroupBox_CDVideo"));
  // Every control must exist before Refresh, which reads them all.
  BuildVideoGroup(video);
  BuildAudioGroup(audio);
  BuildTargetGroup(target);

  btnOK = FaceButton(QStringLiteral("btnOK"), QStringLiteral("OK"), body());
  connect(btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
  btnDefault = FaceButton(QStringLiteral("btnDefault"), QStringLiteral("Default"), body());
  // Hidden, but still connected, so a click on it would reset the settings.
  btnDefault->setVisible(false);
  connect(btnDefault, &QAbstractButton::clicked, this, &TForm_VCS::btnDefaultClick);
  titleBar()->closeButton()->setObjectName(QStringLiteral("btnExit"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(8);
  layout->addWidget(video);
  layout->addWidget(audio);
  layout->addWidget(target);
  layout->addLayout(buttons);
  // Shows the settings the dialog starts with.
  Refresh();
}

void TForm_VCS::BuildVideoGroup(QWidget* group) {
  ComboBox_VideoEncode = FixedList(QStringLiteral("ComboBox_VideoEncode"), QStringLiteral("Video Codec"),
                                   ConversionSettings::VideoEncodeItems(), &settings_.ComboBox_VideoEncode);
  ComboBox_VideoBitrate = EditableList(QStringLiteral("ComboBox_VideoBitrate"), QStringLiteral("Video Bitrate"),
                                       {ConversionSettings::NoChange()}, &settings_.ComboBox_VideoBitrate);
  // The two sizes keep each other consistent, so they go through the settings.
  ComboBox_VideoFrameSizeW = FixedList(QStringLiteral("ComboBox_VideoFrameSizeW"), QStringLiteral("Frame Width"),
                                       ConversionSettings::FrameSizeItems(), nullptr);
  // With a null value pointer FixedList connects nothing, leaving the handlers below as the only
  // writers.
  ComboBox_VideoFrameSizeH = FixedList(QStringLiteral("ComboBox_VideoFrameSizeH"), QStringLiteral("Frame Height"),
                                       ConversionSettings::FrameSizeItems(), nullptr);
  connect(ComboBox_VideoFrameSizeW, &QComboBox::currentTextChanged, this, [this](const QString& width) {
    // The new width may change the height in the settings; Changed then shows it.
    settings_.SelectFrameSizeW(width);
    Changed();
  });
  connect(ComboBox_VideoFrameSizeH, &QComboBox::currentTextChanged, this, [this](const QString& height) {
    // The same for the height, which may change the width.
    settings_.SelectFrameSizeH(height);
    Changed();
  });
  ComboBox_VideoFrameRate = EditableList(QStringLiteral("ComboBox_VideoFrameRate"), QStringLiteral("Frame Rate"),
                                         ConversionSettings::FrameRateItems(), &settings_.ComboBox_VideoFrameRate);
  ComboBox_AspectRatio = FixedList(QStringLiteral("ComboBox_AspectRatio"), QStringLiteral("Aspect Ratio"),
                                   ConversionSettings::AspectRatioItems(), &settings_.ComboBox_AspectRatio);
  CheckBox_Ev = CheckBox(QStringLiteral("CheckBox_Ev"), QStringLiteral("Enable Video"), &settings_.CheckBox_Ev);

  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->addWidget(Caption(QStringLiteral("Codec"), group), 0, 0);
  grid->addWidget(ComboBox_VideoEncode, 0, 1, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Bitrate"), group), 0, 4);
  grid->addWidget(ComboBox_VideoBitrate, 0, 5);
  grid->addWidget(Caption(QStringLiteral("KBPS"), group), 0, 6);
  grid->addWidget(Caption(QStringLiteral("Frame Size"), group), 1, 0);
  grid->addWidget(ComboBox_VideoFrameSizeW, 1, 1);
  grid->addWidget(Caption(QStringLiteral("x"), group), 1, 2, Qt::AlignCenter);
  grid->addWidget(ComboBox_VideoFrameSizeH, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Frame Rate"), group), 1, 4);
  grid->addWidget(ComboBox_VideoFrameRate, 1, 5);
  grid->addWidget(Caption(QStringLiteral("FPS"), group), 1, 6);
  grid->addWidget(Caption(QStringLiteral("Aspect Ratio"), group), 2, 0);
  grid->addWidget(ComboBox_AspectRatio, 2, 1, 1, 3);
  grid->addWidget(CheckBox_Ev, 2, 5, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnStretch(5, 1);
}

void TForm_VCS::BuildAudioGroup(QWidget* group) {
  ComboBox_AudioEncode = FixedList(QStringLiteral("ComboBox_AudioEncode"), QStringLiteral("Audio Codec"),
                                   ConversionSettings::AudioEncodeItems(), &settings_.ComboBox_AudioEncode);
  ComboBox_AudioBitrate = EditableList(QStringLiteral("ComboBox_AudioBitrate"), QStringLiteral("Audio Bitrate"),
                                       {ConversionSettings::NoChange()}, &settings_.ComboBox_AudioBitrate);
  ComboBox_SampleRate = EditableList(QStringLiteral("ComboBox_SampleRate"), QStringLiteral("Sample Rate"),
                                     ConversionSettings::SampleRateItems(), &settings_.ComboBox_SampleRate);
  CheckBox_Channels =
      CheckBox(QStringLiteral("CheckBox_Channels"), QStringLiteral("Channels"), &settings_.CheckBox_Channels);
  // The range shown in the caption is not enforced by the edit.
  Edit_Channels = Edit(QStringLiteral("Edit_Channels"), QStringLiteral("Channels (1-2)"), &settings_.Edit_Channels);
  chkAudioVolume = CheckBox(QStringLiteral("chkAudioVolume"), QStringLiteral("Volume"), &settings_.chkAudioVolume);
  edtAudioVolume = Edit(QStringLiteral("edtAudioVolume"), QStringLiteral("Volume (1-255)"), &settings_.edtAudioVolume);
  CheckBox_Ea = CheckBox(QStringLiteral("CheckBox_Ea"), QStringLiteral("Enable Audio"), &settings_.CheckBox_Ea);

  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->addWidget(Caption(QStringLiteral("Codec"), group), 0, 0);
  grid->addWidget(ComboBox_AudioEncode, 0, 1, 1, 3);
  grid->addWidget(Caption(QStringLiteral("Bitrate"), group), 0, 4);
  grid->addWidget(ComboBox_AudioBitrate, 0, 5);
  grid->addWidget(Caption(QStringLiteral("KBPS"), group), 0, 6);
  grid->addWidget(Caption(QStringLiteral("Sample Rate"), group), 1, 0);
  grid->addWidget(ComboBox_SampleRate, 1, 1, 1, 2);
  grid->addWidget(Caption(QStringLiteral("Hz"), group), 1, 3);
  grid->addWidget(CheckBox_Ea, 1, 5, 1, 2, Qt::AlignLeft);
  // A tick box, its value and the value's range in one row.
  const auto valueRow = [group](QCheckBox* check, QLineEdit* edit, const QString& range) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(check);
    row->addWidget(edit);
    row->addWidget(Caption(range, group));
    row->addStretch(1);
    return row;
  };
  // The channels row spans columns 0 to 3, the volume row columns 4 to 6.
  grid->addLayout(valueRow(CheckBox_Channels, Edit_Channels, QStringLiteral("(1-2)")), 2, 0, 1, 4);
  grid->addLayout(valueRow(chkAudioVolume, edtAudioVolume, QStringLiteral("(1-255)")), 2, 4, 1, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(5, 1);
}

void TForm_VCS::BuildTargetGroup(QWidget* group) {
  ComboBox_TargetType = FixedList(QStringLiteral("ComboBox_TargetType"), QStringLiteral("Target Type"),
                                  ConversionSettings::TargetTypeItems(), &settings_.ComboBox_TargetType);
  ComboBox_NormType = FixedList(QStringLiteral("ComboBox_NormType"), QStringLiteral("Norm Type"),
                                ConversionSettings::NormTypeItems(), &settings_.ComboBox_NormType);
  // Kept as a member so Refresh can enable and disable it together with its list.
  Label_NormType = Caption(QStringLiteral("Norm Type"), group);
  Label_NormType->setObjectName(QStringLiteral("Label_NormType"));

  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->addWidget(Caption(QStringLiteral("Target Type"), group), 0, 0);
  grid->addWidget(ComboBox_TargetType, 0, 1);
  grid->addWidget(Label_NormType, 0, 2);
  grid->addWidget(ComboBox_NormType, 0, 3);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
}

QComboBox* TForm_VCS::FixedList(const QString& name, const QString& caption, const QStringList& items,
                                QString* value) {
  auto* list = new QComboBox(body());
  list->setObjectName(name);
  list->setAccessibleName(caption);
  list->addItems(items);
  list->setMaxVisibleItems(16);
  // Wide enough for its longest item, whatever the style sheet's padding.
  int widest = 0;
  // A longest item of 120 pixels gives a minimum width of 156.
  for (const QString& item : items) widest = std::max(widest, list->fontMetrics().horizontalAdvance(item));
  list->setMinimumWidth(widest + 36);
  // A null pointer leaves the writing to the caller's own connection.
  if (value) {
    connect(list, &QComboBox::currentTextChanged, this, [this, value](const QString& text) {
      *value = text;
      Changed();
    });
  }
  return list;
}

QComboBox* TForm_VCS::EditableList(const QString& name, const QString& caption, const QStringList& items,
                                   QString* value) {
  QComboBox* list = FixedList(name, caption, items, value);
  // Made editable after FixedList, so the width and value connection set there still apply; typing
  // then fires currentTextChanged on each key, which writes settings_ and refreshes.
  list->setEditable(true);
  // NoInsert keeps typed values out of the item list.
  list->setInsertPolicy(QComboBox::NoInsert);
  // The line edit exists only once the list is editable.
  list->lineEdit()->setAccessibleName(caption);
  return list;
}

QCheckBox* TForm_VCS::CheckBox(const QString& name, const QString& caption, bool* value) {
  auto* box = new QCheckBox(caption, body());
  box->setObjectName(name);
  box->setAccessibleName(caption);
  // toggled also fires on setChecked, which is why Refresh blocks these boxes.
  connect(box, &QCheckBox::toggled, this, [this, value](bool checked) {
    *value = checked;
    Changed();
  });
  return box;
}

QLineEdit* TForm_VCS::Edit(const QString& name, const QString& caption, QString* value) {
  auto* edit = new QLineEdit(body());
  edit->setObjectName(name);
  edit->setAccessibleName(caption);
  edit->setMaximumWidth(64);
  // textEdited fires only on user typing, not on setText, so Refresh needs no blocker for edits.
  connect(edit, &QLineEdit::textEdited, this, [this, value](const QString& text) {
    *value = text;
    Changed();
  });
  return edit;
}

void TForm_VCS::SetSettings(const ConversionSettings& settings) {
  // Replaces the whole copy and shows it without emitting settingsChanged.
  settings_ = settings;
  Refresh();
}

void TForm_VCS::btnDefaultClick() {
  // The settings reset themselves; the dialog only redraws.
  settings_.btnDefaultClick();
  Refresh();
}

void TForm_VCS::ShowModeless() {
  // The first time over the middle of its owner; afterwards where the user
  // left it.
  if (!placed_ && parentWidget()) {
    // Sized first so rect() holds the final size before centering.
    adjustSize();
    // An owner centered at (500,400) and a 300x200 dialog (rect center (149,99)) give position
    // (351,301).
    move(parentWidget()->window()->geometry().center() - rect().center());
    placed_ = true;
  }
  show();
  // Raising and activating bring back a dialog that was already open behind other windows.
  raise();
  activateWindow();
}

void TForm_VCS::Changed() {
  // Refreshed before emitting, so listeners find the controls already showing the new values.
  Refresh();
  emit settingsChanged();
}

// Shows every value of the settings; a control that already shows its value
// is left alone, so the caret of an edit being typed in stays where it is.
void TForm_VCS::Refresh() {
  ShowListValue(ComboBox_VideoEncode, settings_.ComboBox_VideoEncode);
  ShowListValue(ComboBox_VideoBitrate, settings_.ComboBox_VideoBitrate);
  ShowListValue(ComboBox_VideoFrameSizeW, settings_.ComboBox_VideoFrameSizeW);
  ShowListValue(ComboBox_VideoFrameSizeH, settings_.ComboBox_VideoFrameSizeH);
  ShowListValue(ComboBox_VideoFrameRate, settings_.ComboBox_VideoFrameRate);
  ShowListValue(ComboBox_AspectRatio, settings_.ComboBox_AspectRatio);
  ShowListValue(ComboBox_AudioEncode, settings_.ComboBox_AudioEncode);
  ShowListValue(ComboBox_AudioBitrate, settings_.ComboBox_AudioBitrate);
  ShowListValue(ComboBox_SampleRate, settings_.ComboBox_SampleRate);
  ShowListValue(ComboBox_TargetType, settings_.ComboBox_TargetType);
  ShowListValue(ComboBox_NormType, settings_.ComboBox_NormType);
  const auto check = [](QCheckBox* box, bool checked) {
    // Blocked so the toggled handler does not write the value back.
    const QSignalBlocker block(box);
    box->setChecked(checked);
  };
  check(CheckBox_Ev, settings_.CheckBox_Ev);
  check(CheckBox_Ea, settings_.CheckBox_Ea);
  check(CheckBox_Channels, settings_.CheckBox_Channels);
  check(chkAudioVolume, settings_.chkAudioVolume);
  const auto text = [](QLineEdit* edit, const QString& value) {
    // Compared first, so the caret stays where it is while the user types.
    if (edit->text() != value) edit->setText(value);
  };
  text(Edit_Channels, settings_.Edit_Channels);
  text(edtAudioVolume, settings_.edtAudioVolume);
  // Whether an edit is usable follows from the settings, such as the tick box beside it.
  Edit_Channels->setEnabled(settings_.ChannelsEditEnabled());
  edtAudioVolume->setEnabled(settings_.VolumeEditEnabled());
  Label_NormType->setEnabled(settings_.NormTypeEnabled());
  // The label and its list are enabled together.
  ComboBox_NormType->setEnabled(settings_.NormTypeEnabled());
}

}  // namespace tollimar
