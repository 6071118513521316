#pragma once

#include <QFile>
#include <QString>

namespace tollimar::account::test {

// The text of a page kept under tests/account/fixtures.
inline QString FixturePage(const QString& name) {
  QFile file(QStringLiteral(ACCOUNT_FIXTURES "/") + name);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

}  // namespace tollimar::account::test
