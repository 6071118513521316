#pragma once

#include "app/chrome/frameless_window.h"

#include <memory>

class QPlainTextEdit;

namespace tollimar {

class RunLog;
class RunLogFeed;
class UiDispatcher;

namespace chrome {
class PictureButton;
}

// The log window: the run log's lines in a read-only text box. Created once
// at start-up, hidden; showing and hiding it never loses a line. "Clear"
// empties the run log itself (and so the box); "Hide" and the close button
// hide the window. Centred on the screen the first time it is shown.
class TForm_Log : public chrome::FramelessWindow {
  Q_OBJECT

 public:
  // Most lines the box keeps; the oldest go first beyond it.
  static constexpr int kMaxLines = 100000;

  TForm_Log(RunLog& log, UiDispatcher& ui, QWidget* parent = nullptr);
  ~TForm_Log() override;

  // Shows the window (restored, raised and active).
  void ShowLog();

  QPlainTextEdit* Memo_Log() const { return memo_; }
  chrome::PictureButton* btnClearLog() const { return clear_; }
  chrome::PictureButton* btnHide() const { return hide_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowLines(const QStringList& lines);
  void AppendLines(const QStringList& lines);

  RunLog& log_;
  QPlainTextEdit* memo_;
  chrome::PictureButton* clear_;
  chrome::PictureButton* hide_;
  bool placed_ = false;
  std::unique_ptr<RunLogFeed> feed_;
};

}  // namespace tollimar
