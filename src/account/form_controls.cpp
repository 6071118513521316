#include "account/form_controls.h"

#include "account/html_entities.h"

#include <QStringView>

namespace tollimar::account {
namespace {

bool IsSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// The tags whose attributes are read; others are passed over by name.
bool IsFormTag(const QString& name) {
  return name == u"input" || name == u"select" || name == u"/select" || name == u"option";
}

// One form tag: its name in lower case ("/select" for an end tag)
// and its attributes (names in lower case, values decoded).
struct Tag {
  QString name;
  QHash<QString, QString> attributes;
  qsizetype end = 0;  // index after the closing ">", or the page's end
};

class TagReader {
 public:
  explicit TagReader(const QString& page) : page_(page) {}

  // The next form tag at or after `from`; false when there is none.
  bool Next(qsizetype from, Tag& tag) {
    for (qsizetype at = page_.indexOf(u'<', from); at >= 0; at = page_.indexOf(u'<', at + 1)) {
      pos_ = at + 1;
      tag.name = ReadName();
      if (!IsFormTag(tag.name)) continue;
      tag.attributes.clear();
      ReadAttributes(tag);
      tag.end = pos_;
      return true;
    }
    return false;
  }

 private:
  bool AtEnd() const { return pos_ >= page_.size(); }
  QChar Current() const { return page_[pos_]; }

  QString ReadName() {
    const qsizetype start = pos_;
    if (!AtEnd() && Current() == u'/') ++pos_;
    while (!AtEnd() && (Current().isLetterOrNumber() || Current() == u'-' || Current() == u'_')) ++pos_;
    return page_.mid(start, pos_ - start).toLower();
  }

  void SkipSpaces() {
    while (!AtEnd() && IsSpace(Current())) ++pos_;
  }

  // Attributes up to and including the tag's ">"; the page's end closes an
  // unfinished tag.
  void ReadAttributes(Tag& tag) {
    for (;;) {
      SkipSpaces();
      if (AtEnd()) return;
      if (Current() == u'>') {
        ++pos_;
        return;
      }
      if (Current() == u'/') {
        ++pos_;
        continue;
      }
      const qsizetype nameStart = pos_;
      while (!AtEnd() && !IsSpace(Current()) && Current() != u'=' && Current() != u'>' && Current() != u'/') ++pos_;
      const QString name = page_.mid(nameStart, pos_ - nameStart).toLower();
      SkipSpaces();
      QString value;
      if (!AtEnd() && Current() == u'=') {
        ++pos_;
        SkipSpaces();
        value = ReadValue();
      }
      if (!name.isEmpty() && !tag.attributes.contains(name)) tag.attributes.insert(name, DecodeHtmlEntities(value));
    }
  }

  QString ReadValue() {
    if (AtEnd()) return QString();
    const QChar quote = Current();
    if (quote == u'"' || quote == u'\'') {
      const qsizetype close = page_.indexOf(quote, pos_ + 1);
      const qsizetype end = close < 0 ? page_.size() : close;
      const QString value = page_.mid(pos_ + 1, end - pos_ - 1);
      pos_ = close < 0 ? page_.size() : close + 1;
      return value;
    }
    const qsizetype start = pos_;
    while (!AtEnd() && !IsSpace(Current()) && Current() != u'>') ++pos_;
    return page_.mid(start, pos_ - start);
  }

  const QString& page_;
  qsizetype pos_ = 0;
};

// The text of an option without a value attribute: up to the next tag,
// white space collapsed at both ends.
QString OptionText(const QString& page, qsizetype from) {
  const qsizetype end = page.indexOf(u'<', from);
  return DecodeHtmlEntities(page.mid(from, end < 0 ? -1 : end - from)).trimmed();
}

}  // namespace

FormControlState ReadFormControls(const QString& page) {
  FormControlState state;
  TagReader reader(page);
  QString openSelect;  // name of the select whose options are being read
  Tag tag;
  for (qsizetype at = 0; reader.Next(at, tag); at = tag.end) {
    if (tag.name == u"input" && tag.attributes.contains(QStringLiteral("checked"))) {
      state.checked[tag.attributes.value(QStringLiteral("name")).toLower()].append(
          tag.attributes.value(QStringLiteral("value")));
    } else if (tag.name == u"select") {
      openSelect = tag.attributes.value(QStringLiteral("name")).toLower();
    } else if (tag.name == u"/select") {
      openSelect.clear();
    } else if (tag.name == u"option" && !openSelect.isEmpty() && tag.attributes.contains(QStringLiteral("selected"))) {
      const auto value = tag.attributes.constFind(QStringLiteral("value"));
      state.selected[openSelect].append(value != tag.attributes.constEnd() ? *value : OptionText(page, tag.end));
    }
  }
  return state;
}

QString SoleValue(const QStringList& values) {
  if (values.isEmpty()) return QString();
  for (const QString& value : values)
    if (value != values.first()) return QString();
  return values.first();
}

}  // namespace tollimar::account
