/*
 * Fills an RYoutubeUploadParameter from a video's edit page, after PreparedPage normalises the
 * body. Regular expressions read the session token, the five text fields and the category. The
 * sharing and date options come from ReadFormControls. A field is written only when the page gives
 * an unambiguous value, so anything the page omits keeps the record's earlier value.
 */
#include "account/edit_page_parser.h"

#include "account/form_controls.h"
#include "account/html_entities.h"
#include "account/page_scan.h"
#include "account/page_scraping.h"

#include <array>

namespace tollimar::account {
namespace {

// Every pattern piece goes through PageRegex, so all of them share its options.
QRegularExpression Part(const char* pattern) { return PageRegex(QString::fromLatin1(pattern)); }

struct TextField {
  QString RYoutubeUploadParameter::*field;
  // Pairs a record field with the pattern whose lazy group, as sketched above TextFields, captures
  // that field's value.
  LazyGroupPattern pattern;
};

// name="FIELD" .*? value="(.*?)" and name="FIELD" .*? >(.*?)<
const std::array<TextField, 5>& TextFields() {
  // Built once on first use. The title allows spaces around "=" in its value attribute, but the
  // still ids need value=" exactly.
  static const QRegularExpression valueOpen = Part(R"re(value\s*=\s*")re");
  static const QRegularExpression plainValueOpen = Part(R"re(value=")re");
  static const QRegularExpression quote = Part(R"re(")re");
  static const QRegularExpression tagEnd = Part(R"re(>)re");
  static const QRegularExpression tagStart = Part(R"re(<)re");
  static const std::array<TextField, 5> fields{{
      {&RYoutubeUploadParameter::Title, {Part(R"re(name\s*=\s*"field_myvideo_title")re"), {valueOpen}, quote}},
      {&RYoutubeUploadParameter::Description, {Part(R"re(name\s*=\s*"field_myvideo_descr")re"), {tagEnd}, tagStart}},
      {&RYoutubeUploadParameter::Keywords, {Part(R"re(name\s*=\s*"field_myvideo_keywords")re"), {tagEnd}, tagStart}},
      {&RYoutubeUploadParameter::CurrentStillId,
       {Part(R"re(name\s*=\s*"field_current_still_id")re"), {plainValueOpen}, quote}},
      {&RYoutubeUploadParameter::StillId, {Part(R"re(name\s*=\s*"field_still_id")re"), {plainValueOpen}, quote}},
  }};
  return fields;
}

// name\s*=\s*"field_myvideo_categories".*value="(.*?)"\s*selected within
// the category's select: the last value attribute after the field's name
// that a quote and the word "selected" follow, up to the first such quote
// after it. The selects of the recording date come later on the page; their
// selected options are not the category's.
bool ReadCategory(const QString& page, QString& category) {
  static const QRegularExpression open = Part(R"re(name\s*=\s*"field_myvideo_categories")re");
  static const QRegularExpression selected = Part(R"re("\s*selected)re");
  static const QString valueOpen = QStringLiteral("value=\"");
  const TextSpan name = FindPattern(page, open, 0);
  if (!name.found()) return false;
  // The search is bounded by the select's end tag, or by the page's end when there is none, so
  // later selects cannot supply the category.
  const qsizetype selectEnd = page.indexOf(QLatin1String("</select"), name.end, Qt::CaseInsensitive);
  const TextSpan lastSelected = FindLastPattern(page, selected, name.end, selectEnd < 0 ? page.size() : selectEnd);
  // The found "selected must leave room for value=" between itself and the field's name; otherwise
  // the value cannot belong to this select.
  if (!lastSelected.found() || lastSelected.start - valueOpen.size() < name.end) return false;
  // Searching backwards from just before the quote finds the nearest value attribute. For
  // value="22" selected, the text runs from after the opening quote to where "selected matches,
  // giving 22.
  const qsizetype value = page.lastIndexOf(valueOpen, lastSelected.start - valueOpen.size(), Qt::CaseInsensitive);
  if (value < name.end) return false;
  const qsizetype valueStart = value + valueOpen.size();
  const TextSpan close = FindPattern(page, selected, valueStart);
  category = page.mid(valueStart, close.start - valueStart);
  return true;
}

struct ControlField {
  const char* name;
  QString RYoutubeUploadParameter::*field;
};

// Selects of the recording date.
constexpr ControlField kDateControls[] = {
    {"field_date_yr", &RYoutubeUploadParameter::DateYear},
    {"field_date_mon", &RYoutubeUploadParameter::DateMonth},
    {"field_date_day", &RYoutubeUploadParameter::DateDay},
};

bool IsDecimal(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

void ReadSharingControls(const QString& page, RYoutubeUploadParameter& record) {
  const FormControlState state = ReadFormControls(page);
  for (const SharingField& control : kSharingFields) {
    // A control counts only when all its checked inputs agree on one value; otherwise the field
    // keeps its earlier value.
    const QString value = SoleValue(state.checked.value(QLatin1String(control.name)));
    if (!value.isEmpty()) record.*control.field = value;
  }
  for (const ControlField& control : kDateControls) {
    const QStringList values = state.selected.value(QLatin1String(control.name));
    // A select with no selected option leaves the field as it was. Several differing selected
    // options make SoleValue empty, which IsDecimal rejects, so the field becomes "0".
    if (values.isEmpty()) continue;
    const QString value = SoleValue(values);
    // The form's own "no date" choice, or a value that is not a number.
    record.*control.field = IsDecimal(value) ? value : QStringLiteral("0");
  }
}

}  // namespace

void ParseEditPage(const QString& body, RYoutubeUploadParameter& record) {
  if (body.isEmpty()) return;
  const QString page = PreparedPage(body);
  const QStringList tokens = AllGroups(page, XsrfTokenPattern());
  // One assignment gives that token and two give the second. No assignment, or more than two,
  // leaves SessionToken unchanged.
  if (tokens.size() == 1 || tokens.size() == 2) record.SessionToken = tokens.last();
  for (const TextField& text : TextFields()) {
    const QStringList values = AllGroups(page, text.pattern);
    // A field found zero times or more than once is left unchanged. A single value is stored with
    // its character references decoded.
    if (values.size() == 1) record.*text.field = DecodeHtmlEntities(values.first());
  }
  if (QString category; ReadCategory(page, category)) record.Category = DecodeHtmlEntities(category);
  ReadSharingControls(page, record);
}

}  // namespace tollimar::account
