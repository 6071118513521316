/*
 * Shows the animation for the current task's step beside a Skip button, and hides itself for steps
 * that have none. ShowForState maps a state code to a file name through AnimationFor, and
 * ShowAnimation loads that file from the picture folder into a QMovie that the panel owns and the
 * label plays. shown_ and movie_ together record what is playing, so the same state again keeps
 * the running animation instead of restarting it. HidePanel clears the label, the movie and the
 * name together.
 */
#include "app/skip_panel.h"

#include "app/chrome/picture_button.h"
#include "tasks/task_item.h"

#include <QFileInfo>
#include <QLabel>
#include <QMovie>

namespace tollimar {

SkipPanel::SkipPanel(QString picture_folder, QWidget* parent)
    : QWidget(parent), picture_folder_(std::move(picture_folder)) {
  setObjectName(QStringLiteral("btnSkip"));
  setFixedSize(kWidth, kHeight);
  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("Image_StateGIF"));
  picture_->setAccessibleName(QStringLiteral("Task step"));
  // The picture gets the width left of the square Skip button, less a 4-pixel gap: 190 - 48 - 4 =
  // 138 pixels.
  picture_->setGeometry(0, 0, kWidth - kHeight - 4, kHeight);
  picture_->setAlignment(Qt::AlignCenter);
  skip_ = new chrome::PictureButton(QStringLiteral("skip"), QString(), QStringLiteral("Skip"),
                                    chrome::PictureButton::Look::Picture, this);
  skip_->setObjectName(QStringLiteral("btnSkipSub"));
  skip_->setGeometry(kWidth - kHeight, 0, kHeight, kHeight);
  // Starts hidden; only a state that has an animation shows it.
  hide();
}

SkipPanel::~SkipPanel() = default;

QString SkipPanel::AnimationFor(int state) {
  switch (state) {
    case TaskState::Downloading: return QStringLiteral("download.gif");
    case TaskState::Converting: return QStringLiteral("Convert.gif");
    case TaskState::Uploading: return QStringLiteral("Upload.gif");
    default: return {};
  }
}

bool SkipPanel::ShowForState(int state) {
  const QString file = AnimationFor(state);
  if (file.isEmpty()) {
    HidePanel();
    return false;
  }
  ShowAnimation(file);
  show();
  return true;
}

void SkipPanel::HidePanel() {
  hide();
  // The label is cleared before the movie it plays is destroyed.
  picture_->clear();
  movie_.reset();
  shown_.clear();
}

void SkipPanel::ShowAnimation(const QString& file) {
  // The folder is joined to the file name as it stands, with no separator added.
  const QString path = picture_folder_ + file;
  if (file == shown_ && movie_) return;  // the same step again: keep it running
  picture_->clear();
  movie_.reset();
  shown_.clear();
  // A missing or unreadable file leaves the panel shown but blank, with shown_ empty, so the next
  // call tries the file again.
  if (!QFileInfo(path).isFile()) return;
  auto movie = std::make_unique<QMovie>(path);
  if (!movie->isValid()) return;
  picture_->setMovie(movie.get());
  movie->start();
  movie_ = std::move(movie);
  shown_ = file;
}

}  // namespace tollimar
