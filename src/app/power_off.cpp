/*
 * Sends logind's PowerOff over the system bus without waiting for a reply. When the bus is not
 * connected or the message cannot be sent, it falls back to a detached `systemctl poweroff`.
 */
#include "app/power_off.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>

namespace tollimar {

void RequestPowerOff() {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (bus.isConnected()) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                       QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PowerOff"));
    call << false;  // not interactive
    if (bus.send(call)) return;
  }
  QProcess::startDetached(QStringLiteral("systemctl"), {QStringLiteral("poweroff")});
}

}  // namespace tollimar
