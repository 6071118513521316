/*
 * Points TOLLIMAR_HOME at a temporary folder while the object lives, and on destruction restores
 * the earlier value or its absence.
 */
#include "support/temp_home.h"

namespace tollimar::test {

TempHome::TempHome() {
  // Set-but-empty and unset are told apart, so an empty earlier value is put back rather than
  // removed.
  had_previous_ = qEnvironmentVariableIsSet("TOLLIMAR_HOME");
  previous_ = qgetenv("TOLLIMAR_HOME");
  qputenv("TOLLIMAR_HOME", dir_.path().toLocal8Bit());
}

TempHome::~TempHome() {
  if (had_previous_)
    qputenv("TOLLIMAR_HOME", previous_);
  else
    qunsetenv("TOLLIMAR_HOME");
}

QString TempHome::path() const { return dir_.path() + QLatin1Char('/'); }

}  // namespace tollimar::test
