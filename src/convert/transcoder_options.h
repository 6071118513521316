#pragma once

#include "convert/output_options.h"

#include <QList>
#include <QPair>
#include <QString>

namespace tollimar {

using TranscoderOptionList = QList<QPair<QString, QString>>;

// Extra options text: one option per line (any line break), split at the
// first "=" into name and value; blank lines are skipped.
TranscoderOptionList ParseOptionLines(const QString& text);

// The transcoder options of a record in the order the converter applies
// them: the ExtOptions lines, then the record's settings (only those at or
// above their threshold), then the target preset, so a later option
// overrides an earlier one.
TranscoderOptionList TranscoderOptions(const TOutputOptions& options);

}  // namespace tollimar
