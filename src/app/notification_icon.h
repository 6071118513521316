#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tollimar {

// The program's icon in the notification area: its tip "Tollimar 3.11", a
// double click shows the main window and brings it to the front, the right
// button opens the menu the main window gives it. The system tray protocol
// puts the icon back when the tray restarts.
//
// Where the desktop has no notification area the icon is not shown and the
// program must not hide windows into it (IsAvailable() tells).
class NotificationIcon : public QObject {
  Q_OBJECT

 public:
  static constexpr char kTip[] = "Tollimar 3.11";

  explicit NotificationIcon(bool available, QObject* parent = nullptr);
  ~NotificationIcon() override;

  bool IsAvailable() const { return available_; }
  // The window a double click (or ShowWindow) brings back.
  void SetWindow(QWidget* window);
  void SetMenu(QMenu* menu);
  void Show();
  QSystemTrayIcon* icon() const { return icon_; }

  // Shows the window if hidden, restores it if minimised, and brings it to
  // the front.
  void ShowWindow();

 private:
  bool available_;
  QSystemTrayIcon* icon_;
  QPointer<QWidget> window_;
};

}  // namespace tollimar
