/*
 * Maps each style-sheet token name to a colour built from the palette constants. The list is built
 * once, on the first call, in a fixed order; that order decides which name a "@…" token is matched
 * against first.
 */
#include "app/chrome/palette.h"

namespace tollimar::chrome {

const std::vector<std::pair<QString, QColor>>& PaletteTokens() {
  using namespace palette;
  // Longer names first, so "@tab-current" is never read as "@tab" + text.
  static const std::vector<std::pair<QString, QColor>> tokens = {
      {QStringLiteral("account-selection"), QColor::fromRgb(kAccountSelection)},
      {QStringLiteral("search-selection"), QColor::fromRgb(kSearchSelection)},
      {QStringLiteral("edit-background"), QColor::fromRgb(kEditBackground)},
      {QStringLiteral("disabled-text"), QColor::fromRgb(kDisabledText)},
      {QStringLiteral("hint-yellow"), QColor::fromRgb(kHintYellow)},
      {QStringLiteral("site-youtube"), QColor::fromRgb(kSiteYouTube)},
      {QStringLiteral("site-yahoo"), QColor::fromRgb(kSiteYahoo)},
      {QStringLiteral("tab-current"), QColor::fromRgb(kTabCurrent)},
      {QStringLiteral("tab-idle"), QColor::fromRgb(kTabIdle)},
      {QStringLiteral("error-red"), QColor::fromRgb(kErrorRed)},
      {QStringLiteral("progress"), QColor::fromRgb(kProgress)},
      {QStringLiteral("silver"), QColor::fromRgb(kSilver)},
      {QStringLiteral("orange"), QColor::fromRgb(kOrange)},
      {QStringLiteral("black"), QColor::fromRgb(kBlack)},
      {QStringLiteral("white"), QColor::fromRgb(kWhite)},
      {QStringLiteral("panel"), QColor::fromRgb(kPanel)},
      {QStringLiteral("frame"), QColor::fromRgb(kFrame)},
  };
  // The list is a function-local static, so the returned reference stays valid for the rest of the
  // program.
  return tokens;
}

}  // namespace tollimar::chrome
