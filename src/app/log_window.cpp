/*
 * Shows the run log in a read-only, unwrapped text box that a RunLogFeed fills. The feed either
 * replaces the whole text with a set of lines, appends new lines, or empties the box. The feed is
 * tied to the window's lifetime through Lifetime::Of(this). The Clear button empties the RunLog
 * itself, so the box empties only when the feed's third callback runs. Closing only hides the
 * window, and the first show centres it on its screen.
 */
#include "app/log_window.h"

#include "app/chrome/picture_button.h"
#include "app/run_log_feed.h"
#include "platform/lifetime.h"
#include "tasks/run_log.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tollimar {
namespace {

chrome::PictureButton* FaceButton(const QString& name, const QString& caption, QWidget* parent) {
  return chrome::FaceButton(name, caption, QSize(88, 26), parent);
}

}  // namespace

TForm_Log::TForm_Log(RunLog& log, UiDispatcher& ui, QWidget* parent)
    : FramelessWindow(QStringLiteral("Log"), chrome::CaptionButton::Close, parent), log_(log) {
  setObjectName(QStringLiteral("TForm_Log"));
  resize(640, 420);

  memo_ = new QPlainTextEdit(body());
  memo_->setObjectName(QStringLiteral("Memo_Log"));
  memo_->setAccessibleName(QStringLiteral("Log"));
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Past kMaxLines the oldest blocks are dropped, so a long run cannot grow the box past that many
  // lines.
  memo_->setMaximumBlockCount(kMaxLines);

  clear_ = FaceButton(QStringLiteral("btnClearLog"), QStringLiteral("Clear"), body());
  hide_ = FaceButton(QStringLiteral("btnHide"), QStringLiteral("Hide"), body());
  // This clears the log, not memo_; the box empties when the feed calls back.
  connect(clear_, &QAbstractButton::clicked, this, [this] { log_.Clear(); });
  connect(hide_, &QAbstractButton::clicked, this, &QWidget::hide);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(clear_);
  buttons->addWidget(hide_);
  auto* layout = new QVBoxLayout(body());
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);
  layout->addWidget(memo_, 1);
  layout->addLayout(buttons);

  // The feed is made last because its callbacks use memo_, which must already exist.
  feed_ = std::make_unique<RunLogFeed>(
      log, ui, Lifetime::Of(this),
      RunLogFeed::Receiver{[this](const QStringList& lines) { ShowLines(lines); },
                           [this](const QStringList& lines) { AppendLines(lines); },
                           [this] { memo_->clear(); }});
}

TForm_Log::~TForm_Log() = default;

void TForm_Log::ShowLines(const QStringList& lines) {
  memo_->clear();
  AppendLines(lines);
}

void TForm_Log::AppendLines(const QStringList& lines) {
  if (lines.isEmpty()) return;
  // Follow the end only when the reader is at the end already.
  QScrollBar* bar = memo_->verticalScrollBar();
  // The test runs before appending, because appending raises the maximum and a later comparison
  // would seldom find the bar at the end.
  const bool at_end = bar->value() == bar->maximum();
  // A batch goes in as one append joined with newlines, so three lines add three blocks in a
  // single call.
  memo_->appendPlainText(lines.join(QLatin1Char('\n')));
  if (at_end) bar->setValue(bar->maximum());
}

void TForm_Log::ShowLog() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TForm_Log::showEvent(QShowEvent* event) {
  FramelessWindow::showEvent(event);
  // placed_ limits centring to the first show, so a window the user has moved stays where it was
  // when shown again.
  if (placed_) return;
  placed_ = true;
  if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

void TForm_Log::closeEvent(QCloseEvent* event) {
  // The window lives as long as the program; closing it only hides it.
  event->ignore();
  hide();
}

}  // namespace tollimar
