#pragma once

#include "kit/com_types.h"

namespace tollimar::mux {

// The result code for a failed system call's error number.
HRESULT HresultFromErrno(int error);

}  // namespace tollimar::mux
