#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace tollimar::test {

// A fresh, empty program folder for one test: TOLLIMAR_HOME points at it
// while the object lives and is restored afterwards.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  // The folder with a trailing "/", as ProgramFolder() returns it.
  QString path() const;
  QString file(const QString& name) const { return path() + name; }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
  bool had_previous_ = false;
};

}  // namespace tollimar::test
