// The main window's own jobs: shredding files and checking for an update.
// Both run off the user-interface thread; the window stays usable, and
// closing it cancels them.
#include "app/main_window.h"

#include "app/about_box.h"
#include "app/chrome/picture_button.h"
#include "app/chrome/window_opacity.h"
#include "update/update_check.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>

namespace tollimar {

// Only one shred job runs at a time, so a request while shred_job_ is set does nothing. Files are
// chosen and confirmed first. The Shred button and tray item stay disabled, and the status label
// shown, until ShredFinished.
void TForm_BAT::ShredFiles() {
  if (shred_job_) return;
  const QStringList files = services_.choose_files_to_shred(this);
  if (files.isEmpty()) return;
  if (services_.message(this, QString::fromLatin1(kShredQuestion), chrome::kButtonsYesNo) != chrome::kMessageYes)
    return;
  shred_->setEnabled(false);
  tray_shred_->setEnabled(false);
  shred_state_->show();
  shred_job_ = StartShredJob(
      context_.ui, Lifetime::Of(this), files, context_.run_log, services_.shred_file,
      [this](const JobProgress& progress) {
        // While files remain, done counts the finished ones, so the label names the next file. For
        // example, done 2 of total 5 reads "Shredding 3 of 5: name". When done reaches total it
        // reads "Shredding done".
        const QString text = progress.done < progress.total
                                 ? QStringLiteral("Shredding %1 of %2: %3")
                                       .arg(progress.done + 1)
                                       .arg(progress.total)
                                       .arg(QFileInfo(progress.text).fileName())
                                 : QStringLiteral("Shredding done");
        shred_state_->setText(text);
        shred_state_->setAccessibleName(text);
      },
      [this](ShredOutcome outcome) { ShredFinished(outcome); });
}

void TForm_BAT::ShredFinished(const ShredOutcome& outcome) {
  // The job is released first, so Shredding() turns false and a new shred can start. Failures are
  // reported one line per path, joined with \r.
  shred_job_.reset();
  shred_->setEnabled(true);
  tray_shred_->setEnabled(true);
  shred_state_->hide();
  if (outcome.failed.isEmpty()) return;
  QStringList lines;
  for (const QString& path : outcome.failed) lines << ShredFailedLogLine(path);
  services_.message(this, lines.join(QLatin1Char('\r')), chrome::kButtonsOk);
}

void TForm_BAT::CheckForUpdate() {
  // Only one check runs at a time. The fade covers the window from here until UpdateChecked, which
  // drops it on every path.
  if (update_job_) return;
  update_->setEnabled(false);
  update_fade_ = std::make_unique<chrome::ModalFade>(this);
  update_job_ = services_.check_for_update(context_.ui, Lifetime::Of(this),
                                           [this](Outcome<bool> newer) { UpdateChecked(newer); });
}

void TForm_BAT::UpdateChecked(const Outcome<bool>& newer) {
  update_job_.reset();
  update_->setEnabled(true);
  if (!newer) {
    // Not "the latest version": the check could not be made at all.
    services_.message(this, QStringLiteral("Could not check for updates:\r") + newer.Error(), chrome::kButtonsOk);
  } else if (!newer.Value()) {
    services_.message(this, QString::fromLatin1(kLatestVersionNotice), chrome::kButtonsOk);
  } else if (services_.message(this, QString::fromLatin1(kUpdateQuestion), chrome::kButtonsYesNo) ==
             chrome::kMessageYes) {
    // When the updater starts, the fade is dropped and ending_for_update_ is set before close(),
    // so closing does not ask the in-progress question.
    const Result started = services_.start_updater();
    if (started) {
      update_fade_.reset();
      ending_for_update_ = true;
      close();
      return;
    }
    // A failed start is reported, then execution falls through to drop the fade and the window
    // stays open.
    services_.message(this, QStringLiteral("The updater could not be started:\r") + started.Error(),
                      chrome::kButtonsOk);
  }
  update_fade_.reset();
}

void TForm_BAT::ShowAbout() { services_.message(this, AboutText(), chrome::kButtonsOk); }

}  // namespace tollimar
