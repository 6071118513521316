#pragma once

namespace tollimar::chrome {

// Registers the compiled-in style sheet and pictures (the chrome is a static
// library, so its resources are registered on first use). Idempotent.
void EnsureChromeResources();

}  // namespace tollimar::chrome
