/*
 * Wraps a QSystemTrayIcon that is owned as a Qt child and shown only when the notification area
 * was reported available. A guarded pointer holds the main window, so a double click or ShowWindow
 * after that window is gone does nothing.
 */
#include "app/notification_icon.h"

#include "app/program_icon.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace tollimar {

NotificationIcon::NotificationIcon(bool available, QObject* parent)
    : QObject(parent), available_(available), icon_(new QSystemTrayIcon(ProgramIcon(), this)) {
  icon_->setToolTip(QString::fromLatin1(kTip));
  // Only a double click brings the window back; every other activation reason is ignored here.
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) ShowWindow();
  });
}

// Hides the icon explicitly, so it leaves the tray before the child object is destroyed.
NotificationIcon::~NotificationIcon() { icon_->hide(); }

void NotificationIcon::SetWindow(QWidget* window) { window_ = window; }

void NotificationIcon::SetMenu(QMenu* menu) { icon_->setContextMenu(menu); }

void NotificationIcon::Show() {
  if (available_) icon_->show();
}

void NotificationIcon::ShowWindow() {
  if (!window_) return;
  // A minimised window needs showNormal; show alone would leave it minimised.
  if (window_->isMinimized())
    window_->showNormal();
  else
    window_->show();
  window_->raise();
  window_->activateWindow();
}

}  // namespace tollimar
