// The main window during a run: Start, Stop and Skip, the runner's
// notifications, the shutdown option and closing while a run is in
// progress.
#include "app/main_window.h"

#include "app/chrome/picture_button.h"
#include "app/skip_panel.h"
#include "tasks/task_engine.h"

#include <QCheckBox>
#include <QCloseEvent>

namespace tollimar {

void TForm_BAT::ConnectRunner() {
  connect(engine_.get(), &TaskEngine::RunBegun, this, &TForm_BAT::RunBegun);
  connect(engine_.get(), &TaskEngine::RunEnded, this, &TForm_BAT::RunEnded);
  connect(engine_.get(), &TaskEngine::TaskEnded, skip_panel_, &SkipPanel::HidePanel);
  connect(engine_.get(), &TaskEngine::StateChanged, this, [this](int state) {
    skip_panel_->ShowForState(state);
    update();
  });
}

void TForm_BAT::StartTasks() { engine_->Start(); }

void TForm_BAT::StopTasks() {
  if (!engine_->Stop()) return;
  // Idle at once; the stopped runner ends its step meanwhile, and Start
  // stays refused until it has.
  ShowIdle();
}

void TForm_BAT::SkipTask() { engine_->Skip(); }

void TForm_BAT::RunBegun() {
  start_->hide();
  stop_->show();
  skip_panel_->show();
}

void TForm_BAT::RunEnded() {
  ShowIdle();
  if (close_computer_->isChecked()) services_.power_off();
}

void TForm_BAT::ShowIdle() {
  start_->show();
  stop_->hide();
  skip_panel_->HidePanel();
}

void TForm_BAT::closeEvent(QCloseEvent* event) {
  // The run is in progress while Start is hidden (hidden explicitly: the
  // window itself may be hidden in the notification area).
  const bool running = start_->isHidden();
  if (running && !ending_for_update_ &&
      services_.message(this, QString::fromLatin1(kCloseQuestion), chrome::kButtonsYesNo) != chrome::kMessageYes) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace tollimar
