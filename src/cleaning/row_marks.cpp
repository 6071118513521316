#include "cleaning/row_marks.h"

namespace tollimar::cleaning {

void ToggleMark(std::vector<TSearchResult>& rows, size_t index) {
  if (index >= rows.size()) return;
  TSearchResult& clicked = rows[index];
  if (clicked.kind == RowKind::kFile) {
    clicked.selected = !clicked.selected;
    return;
  }
  const bool mark = !clicked.selected;
  clicked.selected = mark;
  bool first = true;
  for (size_t i = index + 1; i < rows.size() && rows[i].kind == RowKind::kFile; ++i) {
    rows[i].selected = mark && !first;
    first = false;
  }
}

void SelectAllDuplicates(std::vector<TSearchResult>& rows, bool checked) {
  bool first_of_group = false;
  for (TSearchResult& row : rows) {
    if (row.kind == RowKind::kHeader) {
      row.selected = checked;
      first_of_group = true;
      continue;
    }
    row.selected = checked && !first_of_group;
    first_of_group = false;
  }
}

}  // namespace tollimar::cleaning
