#pragma once

// The state a page's form controls show: which radio inputs are checked and
// which options of a select are selected, read tag by tag in one pass.

#include <QHash>
#include <QString>
#include <QStringList>

namespace tollimar::account {

struct FormControlState {
  // Control name (lower case) -> the values of its checked inputs, in page
  // order, character references decoded.
  QHash<QString, QStringList> checked;
  // Select name (lower case) -> the values of its selected options (an
  // option without a value attribute gives its text), decoded.
  QHash<QString, QStringList> selected;
};

// Reads every <input ... checked> and every <option ... selected> of a
// <select name=...>. The page is a prepared page (see PreparedPage).
FormControlState ReadFormControls(const QString& page);

// The one value the list holds (several equal ones count as one), or an
// empty text when it holds none or different ones.
QString SoleValue(const QStringList& values);

}  // namespace tollimar::account
