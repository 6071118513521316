/*
 * Builds the category drop-down from VideoCategories(), "---" first, and maps names to codes and
 * codes back to names.
 */
#include "account/category_choice.h"

#include "account/video_records.h"

namespace tollimar::account {

QStringList CategoryItems() {
  QStringList items{QLatin1String(NoCategoryItem)};
  for (const RVideoItemCode& pair : VideoCategories()) items.append(pair.Name);
  return items;
}

QString CategoryCodeOfName(const QString& name) {
  const QString wanted = name.trimmed();
  for (const RVideoItemCode& pair : VideoCategories())
    if (pair.Name.compare(wanted, Qt::CaseInsensitive) == 0) return pair.Code;
  return {};
}

QString CategoryItemOfCode(const QString& code) {
  const QString name = NameOfCode(VideoCategories(), code);
  // When NameOfCode gives an empty name, the item falls back to "---".
  return name.isEmpty() ? QString::fromLatin1(NoCategoryItem) : name;
}

QString QuotedCategoryNames() {
  QStringList names;
  for (const RVideoItemCode& pair : VideoCategories()) names.append(QLatin1Char('"') + pair.Name + QLatin1Char('"'));
  return names.join(QStringLiteral(", "));
}

}  // namespace tollimar::account
