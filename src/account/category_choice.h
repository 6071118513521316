#pragma once

// The category drop-down of the upload and video information forms: "---"
// (no category chosen) followed by the category names in table order.

#include <QString>
#include <QStringList>

namespace tollimar::account {

// The item that stands for no category.
inline constexpr char NoCategoryItem[] = "---";

// "---" and the names of VideoCategories(), in table order.
QStringList CategoryItems();

// The code of a category name, matched trimmed and without regard to letter
// case; empty for "---" and for any text that names no category.
QString CategoryCodeOfName(const QString& name);

// The item a record's category code selects: the name of the first category
// whose code equals it exactly, or "---" when there is none.
QString CategoryItemOfCode(const QString& code);

// The category names, quoted and joined by ", " (for messages).
QString QuotedCategoryNames();

}  // namespace tollimar::account
