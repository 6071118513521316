/*
 * FormBody builds one byte string of name=value pairs, putting "&" before every pair but the
 * first. Raw appends the value's UTF-8 bytes unchanged; Typed percent-encodes them first.
 */
#include "account/form_body.h"

#include <QUrl>

namespace tollimar::account {

QByteArray EncodeTypedValue(const QString& value) { return QUrl::toPercentEncoding(value); }

void FormBody::Append(const char* name, const QByteArray& value) {
  // Raw("a","1") followed by Typed("b","x&y") gives a=1&b=x%26y. Names are always appended as
  // given.
  if (!bytes_.isEmpty()) bytes_.append('&');
  bytes_.append(name);
  bytes_.append('=');
  bytes_.append(value);
}

FormBody& FormBody::Raw(const char* name, const QString& value) {
  Append(name, value.toUtf8());
  return *this;
}

FormBody& FormBody::Typed(const char* name, const QString& value) {
  Append(name, EncodeTypedValue(value));
  return *this;
}

}  // namespace tollimar::account
