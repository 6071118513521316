#pragma once

// Url-encoded form bodies as the site's forms send them: one line of
// name=value pairs joined by "&". Values the user typed (names, passwords,
// titles, descriptions, tags) are percent-encoded so that "&", "=", "%" and
// "+" in them reach the site as typed; values the program made (tokens that
// already carry "%3D", fixed texts, ids) go in exactly as given.

#include <QByteArray>
#include <QString>

namespace tollimar::account {

class FormBody {
 public:
  // Appends name=value with the value as given.
  FormBody& Raw(const char* name, const QString& value);
  // Appends name=value with the value percent-encoded (UTF-8).
  FormBody& Typed(const char* name, const QString& value);

  const QByteArray& bytes() const { return bytes_; }

 private:
  void Append(const char* name, const QByteArray& value);
  QByteArray bytes_;
};

// The percent-encoded UTF-8 form of a typed value.
QByteArray EncodeTypedValue(const QString& value);

}  // namespace tollimar::account
