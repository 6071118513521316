#pragma once

#include <QColor>
#include <QString>

#include <utility>
#include <vector>

namespace tollimar::chrome {

// The colours of the program's look. Windows never name a colour of their
// own: widgets are coloured by the style sheet (resources/style.qss, whose
// "@name" tokens are these entries), and painting code (delegates, picture
// buttons) takes them from here.
namespace palette {

inline constexpr QRgb kBlack = 0xff000000;           // window and grid backgrounds
inline constexpr QRgb kSilver = 0xffc0c0c0;          // text on black
inline constexpr QRgb kWhite = 0xffffffff;           // captions under the mouse, tab captions
inline constexpr QRgb kOrange = 0xffff8040;          // links and tab labels under the mouse
inline constexpr QRgb kHintYellow = 0xffffff00;      // hint labels, sign-in state
inline constexpr QRgb kPanel = 0xff16181c;           // raised panels, title band
inline constexpr QRgb kFrame = 0xff3c4048;           // thin frames around panels and edit boxes
inline constexpr QRgb kEditBackground = 0xff0c0d10;  // edit boxes and lists
inline constexpr QRgb kDisabledText = 0xff6e6e6e;    // captions of disabled controls
inline constexpr QRgb kAccountSelection = 0xff999999;  // selected row of the account grid
inline constexpr QRgb kSearchSelection = 0xff636363;   // selected row of the search grid
inline constexpr QRgb kSiteYouTube = 0xff80ff80;       // search rows of the video site
inline constexpr QRgb kSiteYahoo = 0xffffff80;         // search rows of the second site
inline constexpr QRgb kTabIdle = 0xff808080;           // a tab that is not the current one
inline constexpr QRgb kTabCurrent = 0xff131a1e;        // the current tab
inline constexpr QRgb kProgress = 0xff2f7fd0;          // progress bars drawn in grids
inline constexpr QRgb kErrorRed = 0xffff5050;          // failure counts and error notes

}  // namespace palette

// The palette as ("name", colour) pairs: the tokens the style sheet may use
// as "@name" (for example "@silver").
const std::vector<std::pair<QString, QColor>>& PaletteTokens();

}  // namespace tollimar::chrome
