#pragma once

#include <QAbstractButton>
#include <QString>

namespace tollimar::chrome {

// A button drawn from one of the program's pictures: the normal picture,
// the highlighted one while the mouse is over it, a grey one when disabled.
// Its accessible name is its caption, or its hint when it has no caption, so
// screen readers and UI automation find it by what the user reads.
class PictureButton : public QAbstractButton {
  Q_OBJECT

 public:
  enum class Look {
    Picture,               // the picture alone (caption buttons, small tools)
    PictureAboveCaption,   // toolbar buttons: picture, caption beneath
    CaptionOnPicture,      // push buttons: the caption on a picture face
  };

  PictureButton(const QString& picture, const QString& caption, const QString& hint, Look look,
                QWidget* parent = nullptr);

  void SetPicture(const QString& picture);
  const QString& picture() const { return picture_; }
  void SetCaption(const QString& caption);
  void SetHint(const QString& hint);
  const QString& hint() const { return hint_; }

  // The hint shows as a tool tip unless the window shows it in a hint label
  // of its own (it listens to hoverChanged then).
  void SetHintAsToolTip(bool as_tool_tip);

  // The size the picture is drawn at (default: the size it was drawn for).
  void SetPictureSize(QSize size);

  bool IsHighlighted() const { return highlighted_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 signals:
  // The mouse entered (true) or left (false) the button.
  void hoverChanged(bool inside);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetHighlighted(bool highlighted);
  void UpdateAccessibleTexts();
  QRect PictureRect() const;
  QRect CaptionRect() const;

  QString picture_;
  QString hint_;
  Look look_;
  QSize picture_size_;
  bool hint_as_tool_tip_ = true;
  bool highlighted_ = false;
};

// A push button of the program's look: `caption` on the button face
// picture, named `name` (its object name) and of the fixed `size`.
PictureButton* FaceButton(const QString& name, const QString& caption, QSize size, QWidget* parent);

}  // namespace tollimar::chrome
