#pragma once

// Character references of the site's pages. Values read from markup (form
// controls, list rows, result items) carry them encoded: "Fish &amp; Chips"
// is the title "Fish & Chips", and must be shown, named and posted back as
// that.

#include <QString>

namespace tollimar::account {

// The text with every complete character reference replaced by its
// character, in one pass (so "&amp;lt;" gives "&lt;"): the named references
// of HTML 4 and "&apos;" (names are case-sensitive), "&#" decimal ";" and
// "&#x" hexadecimal ";". References to the C1 controls 128-159 give the
// Windows-1252 characters of those bytes, and ones that cannot be a
// character (0, surrogates, beyond U+10FFFF) give U+FFFD. A reference
// without its ";" or with an unknown name stays as written.
QString DecodeHtmlEntities(const QString& text);

}  // namespace tollimar::account
