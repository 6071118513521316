/*
 * Reads a file's media description with a converter of its own, either directly or as a job. A
 * stop request is passed on to the converter through a stop callback, and checked around the probe
 * so a stopped read reports "Cancelled".
 */
#include "convert/probe_job.h"

#include "convert/tccav_converter.h"

namespace tollimar {
namespace {

Result Cancelled() { return Result::Fail(QStringLiteral("Cancelled")); }

}  // namespace

Outcome<QStringList> DescribeMediaFile(const QString& fileName, const QString& libraryFolder,
                                       const std::stop_token& stop) {
  TCCAVConverter converter;
  if (!converter.LoadAVLib(libraryFolder)) return Result::Fail(converter.LastError());
  // Registered only after the plugin loads, so StopAll has a converter to stop; if a stop was
  // already requested, the callback runs at once.
  std::stop_callback interrupt(stop, [&converter] { converter.StopAll(); });
  if (stop.stop_requested()) return Cancelled();
  const bool opened = converter.OpenProbe(fileName);
  // Checked before `opened`, so a read broken off by the stop reports "Cancelled" rather than the
  // converter's own error.
  if (stop.stop_requested()) return Cancelled();
  if (!opened) return Result::Fail(converter.LastError());
  QStringList lines = converter.ProbeDescription();
  converter.CloseProbe();
  return lines;
}

std::unique_ptr<Job> StartProbeJob(UiDispatcher& ui, LifetimeToken owner, QString fileName, QString libraryFolder,
                                   std::function<void(Outcome<QStringList>)> on_result) {
  return StartJob<Outcome<QStringList>>(
      ui, std::move(owner),
      [fileName = std::move(fileName), libraryFolder = std::move(libraryFolder)](JobScope& scope) {
        return DescribeMediaFile(fileName, libraryFolder, scope.Stop());
      },
      std::move(on_result));
}

}  // namespace tollimar
