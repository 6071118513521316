#pragma once

#include <QString>

namespace tollimar {

// The form of a page, media or file address that goes into a request:
// spaces around it are dropped, and every byte of its UTF-8 form that may
// not stand in an address as such (control characters, space, bytes of 128
// and above, and " < > ^ ` { | }) becomes "%" and two upper-case hex digits.
// "%" itself stays, so an address that is already encoded is unchanged.
QString RequestAddress(const QString& address);

}  // namespace tollimar
