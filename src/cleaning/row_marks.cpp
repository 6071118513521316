#include "cleaning/row_marks.h"

namespace tollimar::cleaning {
namespace {

// Marks (or clears) the file rows of the group whose header is at `header`:
// every file but the first, and but the other names of the first file's
// data, which would free nothing and which shredding would destroy.
void MarkGroupFiles(std::vector<TSearchResult>& rows, size_t header, bool mark) {
  const size_t first = header + 1;
  for (size_t i = first; i < rows.size() && rows[i].kind == RowKind::File; ++i) {
    const bool keepsFirst = i == first || (rows[i].identity.Known() &&
                                            rows[i].identity == rows[first].identity);
    rows[i].selected = mark && !keepsFirst;
  }
}

}  // namespace

void ToggleMark(std::vector<TSearchResult>& rows, size_t index) {
  if (index >= rows.size()) return;
  TSearchResult& clicked = rows[index];
  if (clicked.kind == RowKind::File) {
    clicked.selected = !clicked.selected;
    return;
  }
  clicked.selected = !clicked.selected;
  MarkGroupFiles(rows, index, clicked.selected);
}

void SelectAllDuplicates(std::vector<TSearchResult>& rows, bool checked) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind != RowKind::Header) continue;
    rows[i].selected = checked;
    MarkGroupFiles(rows, i, checked);
  }
}

}  // namespace tollimar::cleaning
