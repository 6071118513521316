/*
 * Probes a file with a converter created for this call alone and returns its description lines,
 * closing the probe before returning.
 */
#include "convert/media_description.h"

#include "convert/tccav_converter.h"

#include <QFileInfo>

namespace tollimar {

QStringList ReadMediaDescription(const QString& path, const QString& libraryFolder) {
  // The file is checked first, so a missing path does not load the plugin.
  if (!QFileInfo(path).isFile()) return {};
  TCCAVConverter converter;
  if (!converter.LoadAVLib(libraryFolder) || !converter.OpenProbe(path)) return {};
  QStringList lines = converter.ProbeDescription();
  converter.CloseProbe();
  return lines;
}

}  // namespace tollimar
