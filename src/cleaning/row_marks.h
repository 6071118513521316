#pragma once

#include "cleaning/result_rows.h"

#include <vector>

namespace tollimar::cleaning {

// A click on a row's check image. A header that is unmarked marks its group
// but leaves the group's first file, and other names of that file's data,
// unmarked; a marked header clears its group; a file row turns its own mark.
void ToggleMark(std::vector<TSearchResult>& rows, size_t index);

// "Select All Duplicates": every header and every file but the first of
// each group (and other names of its data) take `checked`; each group's
// first file is unmarked.
void SelectAllDuplicates(std::vector<TSearchResult>& rows, bool checked);

}  // namespace tollimar::cleaning
