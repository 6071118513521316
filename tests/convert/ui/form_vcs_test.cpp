/*
 * Drives the TForm_VCS settings window through its named child controls with QTest clicks and
 * keystrokes. It checks that changes reach the window's ConversionSettings and, through
 * ReadSettings, the output options. It also checks that the frame width and height lists stay
 * paired, and that check boxes and the target choice enable their controls. Further checks cover
 * SetSettings and the default button refilling the controls, and OK and close hiding the window
 * without deleting it. Controls are found by object name, so renaming one in the form breaks these
 * tests.
 */
#include "convert/ui/form_vcs.h"
#include "support/window_tests.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tollimar;

namespace {

// A missing control stops the whole process through qFatal, not just the current test.
template <typename T>
T* Find(const QWidget& window, const char* name) {
  T* widget = window.findChild<T*>(QString::fromLatin1(name));
  if (!widget) qFatal("no control %s", name);
  return widget;
}

// On a failed find, QVERIFY2 returns only from this helper; the calling test goes on with the list
// unchanged.
void Choose(QComboBox* list, const QString& item) {
  const int index = list->findText(item);
  QVERIFY2(index >= 0, qPrintable(item));
  list->setCurrentIndex(index);
}

// Selects the existing text first so the typed keys replace it instead of adding to it.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

}  // namespace

class FormVcsTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsReachTheSettings();
  void frameSizesPairUp_data();
  void frameSizesPairUp();
  void enablingFollowsTheCheckBoxesAndTarget();
  void shownSettingsAndResetReachTheControls();
  void okAndCloseOnlyHide();
};

void FormVcsTest::controlsReachTheSettings() {
  TForm_VCS window(nullptr);
  Choose(Find<QComboBox>(window, "ComboBox_VideoEncode"), QStringLiteral("libx264"));
  // Typed into the editable combo's line edit; "12.2" ends up as 12200 in the output options.
  TypeInto(Find<QComboBox>(window, "ComboBox_AudioBitrate")->lineEdit(), QStringLiteral("12.2"));
  TypeInto(Find<QComboBox>(window, "ComboBox_VideoFrameRate")->lineEdit(), QStringLiteral("29.97"));
  // CheckBox_Ev starts checked, as the reset test shows, so this click clears it, which sets
  // DisableVideo.
  QTest::mouseClick(Find<QCheckBox>(window, "CheckBox_Ev"), Qt::LeftButton);
  // The volume edit is enabled only once its box is checked; keys sent to a disabled edit would be
  // ignored.
  QTest::mouseClick(Find<QCheckBox>(window, "chkAudioVolume"), Qt::LeftButton);
  TypeInto(Find<QLineEdit>(window, "edtAudioVolume"), QStringLiteral("128"));

  const ConversionSettings& settings = window.Settings();
  QCOMPARE(settings.ComboBox_VideoEncode, QStringLiteral("libx264"));
  QCOMPARE(settings.ComboBox_AudioBitrate, QStringLiteral("12.2"));
  QCOMPARE(settings.ComboBox_VideoFrameRate, QStringLiteral("29.97"));
  QVERIFY(!settings.CheckBox_Ev);
  QVERIFY(settings.chkAudioVolume);
  QCOMPARE(settings.edtAudioVolume, QStringLiteral("128"));
  const TOutputOptions options = settings.ReadSettings();
  QCOMPARE(options.AudioBitrate, 12200);
  QCOMPARE(options.AudioVolume, 128);
  QVERIFY(options.DisableVideo);
}

// Two rows run the pairing check from each side of the pair.
void FormVcsTest::frameSizesPairUp_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("other");
  QTest::addRow("width") << "ComboBox_VideoFrameSizeW" << "ComboBox_VideoFrameSizeH";
  QTest::addRow("height") << "ComboBox_VideoFrameSizeH" << "ComboBox_VideoFrameSizeW";
}

void FormVcsTest::frameSizesPairUp() {
  QFETCH(QString, list);
  QFETCH(QString, other);
  TForm_VCS window(nullptr);
  auto* chosen = Find<QComboBox>(window, list.toLatin1().constData());
  auto* paired = Find<QComboBox>(window, other.toLatin1().constData());
  // The first size chosen is copied into the other list. A different size then chosen in the other
  // list is not copied back. Choosing NoChange in either list sets both to NoChange.
  Choose(chosen, QStringLiteral("352"));
  QCOMPARE(paired->currentText(), QStringLiteral("352"));
  Choose(paired, QStringLiteral("288"));
  QCOMPARE(chosen->currentText(), QStringLiteral("352"));
  Choose(chosen, ConversionSettings::NoChange());
  QCOMPARE(paired->currentText(), ConversionSettings::NoChange());
  QCOMPARE(window.Settings().ComboBox_VideoFrameSizeW, ConversionSettings::NoChange());
  QCOMPARE(window.Settings().ComboBox_VideoFrameSizeH, ConversionSettings::NoChange());
}

// Both edits start disabled and follow their check boxes. The norm list and its label stay
// disabled while the target is Ignore; choosing a target enables them, and "pal" is read as
// NormType 1.
void FormVcsTest::enablingFollowsTheCheckBoxesAndTarget() {
  TForm_VCS window(nullptr);
  struct Pair {
    const char* check;
    const char* edit;
  };
  for (const Pair pair : {Pair{"CheckBox_Channels", "Edit_Channels"}, Pair{"chkAudioVolume", "edtAudioVolume"}}) {
    auto* edit = Find<QLineEdit>(window, pair.edit);
    QVERIFY2(!edit->isEnabled(), pair.edit);
    QTest::mouseClick(Find<QCheckBox>(window, pair.check), Qt::LeftButton);
    QVERIFY2(edit->isEnabled(), pair.edit);
  }
  auto* norm = Find<QComboBox>(window, "ComboBox_NormType");
  QVERIFY(!norm->isEnabled());
  QVERIFY(!Find<QLabel>(window, "Label_NormType")->isEnabled());
  Choose(Find<QComboBox>(window, "ComboBox_TargetType"), QStringLiteral("dvd"));
  QVERIFY(norm->isEnabled());
  Choose(norm, QStringLiteral("pal"));
  QCOMPARE(window.Settings().ReadSettings().NormType, 1);
  Choose(Find<QComboBox>(window, "ComboBox_TargetType"), ConversionSettings::Ignore());
  QVERIFY(!norm->isEnabled());
}

// The .amr preset turns video off and sets mono, 8000 Hz, 12.2 and libamr_nb. The default button
// then brings both the settings and the controls back to a constructed ConversionSettings.
void FormVcsTest::shownSettingsAndResetReachTheControls() {
  TForm_VCS window(nullptr);
  ConversionSettings settings;
  settings.ApplyPreset(QStringLiteral(".amr"));
  window.SetSettings(settings);
  QVERIFY(!Find<QCheckBox>(window, "CheckBox_Ev")->isChecked());
  QVERIFY(Find<QCheckBox>(window, "CheckBox_Channels")->isChecked());
  QVERIFY(Find<QLineEdit>(window, "Edit_Channels")->isEnabled());
  QCOMPARE(Find<QLineEdit>(window, "Edit_Channels")->text(), QStringLiteral("1"));
  QCOMPARE(Find<QComboBox>(window, "ComboBox_SampleRate")->currentText(), QStringLiteral("8000"));
  QCOMPARE(Find<QComboBox>(window, "ComboBox_AudioBitrate")->currentText(), QStringLiteral("12.2"));
  QCOMPARE(Find<QComboBox>(window, "ComboBox_AudioEncode")->currentText(), QStringLiteral("libamr_nb"));

  window.btnDefaultClick();
  QCOMPARE(window.Settings(), ConversionSettings{});
  QVERIFY(Find<QCheckBox>(window, "CheckBox_Ev")->isChecked());
  QVERIFY(!Find<QLineEdit>(window, "Edit_Channels")->isEnabled());
  QCOMPARE(Find<QComboBox>(window, "ComboBox_SampleRate")->currentText(), ConversionSettings::NoChange());
}

// The window is owned by `owner` and shown again before each button. After both clicks it is still
// owner's child, which shows neither OK nor close deletes it.
void FormVcsTest::okAndCloseOnlyHide() {
  QWidget owner;
  auto* window = new TForm_VCS(&owner);
  QVERIFY(!window->isModal());
  for (const char* button : {"btnOK", "btnExit"}) {
    window->ShowModeless();
    QVERIFY(window->isVisible());
    QTest::mouseClick(Find<QAbstractButton>(*window, button), Qt::LeftButton);
    QVERIFY2(!window->isVisible(), button);
  }
  QCOMPARE(owner.findChild<TForm_VCS*>(), window);
}

TOLLIMAR_WINDOW_TEST(FormVcsTest)
#include "form_vcs_test.moc"
