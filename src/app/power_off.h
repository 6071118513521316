#pragma once

namespace tollimar {

// Asks the system to power the computer off at once, without asking
// running programs or the user (logind's PowerOff, not interactive, on the
// system bus; `systemctl poweroff` where logind cannot be reached). The
// answer is not awaited.
void RequestPowerOff();

}  // namespace tollimar
