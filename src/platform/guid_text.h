#pragma once

#include <QString>

namespace tollimar {

// A freshly generated GUID in its usual text form: 38 characters, the
// upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits joined by
// hyphens, in braces, such as "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}".
QString NewGuidText();

}  // namespace tollimar
