#pragma once

namespace tollimar {

// How much the converter reports through OnLog.
enum TLogLevel { llQuiet = 0, llError = 1, llInfo = 2, llDebug = 3, llAll = 4 };

}  // namespace tollimar
