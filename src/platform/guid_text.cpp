/*
 * Makes a new QUuid and returns its braced text in upper case.
 */
#include "platform/guid_text.h"

#include <QUuid>

namespace tollimar {

QString NewGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

}  // namespace tollimar
