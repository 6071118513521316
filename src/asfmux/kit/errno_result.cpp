/*
 * Maps a system error number onto the kit's result codes; zero and any unlisted number give
 * E_FAIL.
 */
#include "kit/errno_result.h"

#include <cerrno>

namespace tollimar::mux {

HRESULT HresultFromErrno(int error) {
  switch (error) {
    // Zero means no error number was recorded, yet a failure is still reported.
    case 0:
      return E_FAIL;
    case ENOENT:
    case ENOTDIR:
      return HresultFromWin32(3);  // path not found
    case EACCES:
    case EPERM:
    case EROFS:
      return E_ACCESSDENIED;
    case ENOSPC:
      return HresultFromWin32(112);  // disk full
    case ENAMETOOLONG:
      return HresultFromWin32(ERROR_FILENAME_EXCED_RANGE);
    case ENOMEM:
      return E_OUTOFMEMORY;
    default:
      return E_FAIL;
  }
}

}  // namespace tollimar::mux
