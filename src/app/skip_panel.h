#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QMovie;

namespace tollimar {

namespace chrome {
class PictureButton;
}

// The skip panel `btnSkip` of the main window: the animation of the step
// the current task is in (`Image_StateGIF`) and the Skip button
// `btnSkipSub`. Downloading shows "download.gif", converting "Convert.gif",
// uploading "Upload.gif", read from the program folder when present; a
// missing file leaves the panel without a picture.
class SkipPanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 190;
  static constexpr int kHeight = 48;

  SkipPanel(QString picture_folder, QWidget* parent = nullptr);
  ~SkipPanel() override;

  // The animation file of a task state code; empty for states without one.
  static QString AnimationFor(int state);

  // State changed: shows the panel with the state's animation, or hides it
  // and clears the picture for any other state. Returns whether it shows.
  bool ShowForState(int state);
  // Hides the panel and clears the picture.
  void HidePanel();

  chrome::PictureButton* btnSkipSub() const { return skip_; }
  QLabel* Image_StateGIF() const { return picture_; }
  // The file the panel shows; empty when it shows none.
  QString ShownAnimation() const { return shown_; }

 private:
  void ShowAnimation(const QString& file);

  QString picture_folder_;
  QLabel* picture_;
  chrome::PictureButton* skip_;
  std::unique_ptr<QMovie> movie_;
  QString shown_;
};

}  // namespace tollimar
