/*
 * Builds a title band as one horizontal row: the logo, the title label, any added title widgets, a
 * stretch, then the requested caption buttons. The buttons therefore sit at the right end in the
 * order minimise, maximise, close. Each caption button is a picture-only PictureButton with no
 * caption, so its hint serves as its accessible name. Its clicked signal is forwarded as the
 * band's own signal.
 */
#include "app/chrome/title_bar.h"

#include "app/chrome/picture_button.h"
#include "app/chrome/skin_picture.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tollimar::chrome {
namespace {

constexpr int kLogoSize = 18;
constexpr int kCaptionButtonSize = 22;

}  // namespace

TitleBar::TitleBar(const QString& title, CaptionButtons buttons, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TitleBar"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(kHeight);
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(6, 0, 4, 0);
  layout_->setSpacing(6);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("Image_Title"));
  // The logo is rendered once, at the scale the widget has when it is constructed.
  logo->setPixmap(SkinPixmap(QStringLiteral("logo"), QSize(kLogoSize, kLogoSize), devicePixelRatioF()));
  logo->setFixedSize(kLogoSize, kLogoSize);
  layout_->addWidget(logo);

  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("Label_Title"));
  layout_->addWidget(title_);
  layout_->addStretch(1);

  // Buttons not asked for are never created, and their accessors stay null.
  if (buttons & CaptionButton::Minimise) {
    minimise_ = AddCaptionButton(QStringLiteral("minimize"), QStringLiteral("Minimize"));
    connect(minimise_, &QAbstractButton::clicked, this, &TitleBar::minimiseClicked);
  }
  if (buttons & CaptionButton::Maximise) {
    maximise_ = AddCaptionButton(QStringLiteral("maximize"), QStringLiteral("Maximize"));
    connect(maximise_, &QAbstractButton::clicked, this, &TitleBar::maximiseClicked);
  }
  if (buttons & CaptionButton::Close) {
    close_ = AddCaptionButton(QStringLiteral("close"), QStringLiteral("Close"));
    connect(close_, &QAbstractButton::clicked, this, &TitleBar::closeClicked);
  }
}

PictureButton* TitleBar::AddCaptionButton(const QString& picture, const QString& hint) {
  auto* button = new PictureButton(picture, QString(), hint, PictureButton::Look::Picture, this);
  // Caption buttons draw their picture at 22x22, whatever size the SVG was drawn for.
  button->SetPictureSize(QSize(kCaptionButtonSize, kCaptionButtonSize));
  layout_->addWidget(button);
  return button;
}

void TitleBar::SetTitle(const QString& title) { title_->setText(title); }

// Index 0 is the logo and 1 the title, so the first added widget goes in at 2 and the second at 3,
// each before the stretch and the buttons.
void TitleBar::AddTitleWidget(QWidget* widget) {
  // Logo, title, then the added widgets in order, then the stretch.
  layout_->insertWidget(2 + title_widgets_, widget);
  ++title_widgets_;
}

}  // namespace tollimar::chrome
