#pragma once

#include <QFlags>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace tollimar::chrome {

class PictureButton;

enum class CaptionButton { Minimise = 1, Maximise = 2, Close = 4 };
Q_DECLARE_FLAGS(CaptionButtons, CaptionButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(CaptionButtons)

// The top band of a frameless window: the program's picture, the title and
// the caption buttons the window asks for. Presses on the band outside the
// buttons move the window (they reach the window's WindowChrome).
class TitleBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 28;

  TitleBar(const QString& title, CaptionButtons buttons, QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  QLabel* titleLabel() const { return title_; }
  // Places `widget` after the title, before the caption buttons.
  void AddTitleWidget(QWidget* widget);

  // Null when the window did not ask for that button.
  PictureButton* minimiseButton() const { return minimise_; }
  PictureButton* maximiseButton() const { return maximise_; }
  PictureButton* closeButton() const { return close_; }

 signals:
  void minimiseClicked();
  void maximiseClicked();
  void closeClicked();

 private:
  PictureButton* AddCaptionButton(const QString& picture, const QString& hint);

  QHBoxLayout* layout_ = nullptr;
  QLabel* title_ = nullptr;
  int title_widgets_ = 0;
  PictureButton* minimise_ = nullptr;
  PictureButton* maximise_ = nullptr;
  PictureButton* close_ = nullptr;
};

}  // namespace tollimar::chrome
