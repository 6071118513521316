// Converts with the converter plugin as a conversion task does, for the
// conversion benchmark script:
//   convert_bench clip OUT SECONDS WxH   a test clip (H.264 and AAC) from FFmpeg's test sources
//   convert_bench convert IN OUT         IN to OUT with the preset of OUT's format item
// Prints the seconds the conversion took; exit 1 when it failed.

#include "convert/conversion_settings.h"
#include "convert/format_list.h"
#include "convert/tccav_converter.h"
#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

using namespace tollimar;

namespace {

// The converter reports its end through OnTerminate, under the mutex, and wakes the waiting
// thread. The done flag lets the wait return when the callback has already fired before it, and
// keeps spurious wakeups from ending it. The clock starts before the library is loaded, so the
// printed seconds include loading it.
int Run(const TInputOptions& input, const TOutputOptions& output) {
  TCCAVConverter converter;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool finished = false;
  QString message;
  // Only the second argument, whether the conversion succeeded, and the message are kept; the
  // others are ignored.
  converter.OnTerminate = [&](int, bool ok, bool, const QString& text) {
    std::lock_guard lock(mutex);
    done = true;
    finished = ok;
    message = text;
    ended.notify_all();
  };
  const auto start = std::chrono::steady_clock::now();
  if (!converter.LoadAVLib(BesideProgram(QStringLiteral("LibAV")))) {
    std::fprintf(stderr, "%s\n", qPrintable(converter.LastError()));
    return 1;
  }
  const int index = converter.AddInput(input);
  // A failure to add the input, set the output or start returns at once, so no wait is left
  // hanging on a callback that will not come.
  if (index < 0 || !converter.SetOutputFile(index, output) || !converter.Start()) {
    std::fprintf(stderr, "%s\n", qPrintable(converter.LastError()));
    return 1;
  }
  std::unique_lock lock(mutex);
  ended.wait(lock, [&] { return done; });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A conversion that ended without success prints the converter's own message and gives exit code
  // 1, like a failed start.
  if (!finished) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
  }
  std::printf("%.3f\n", seconds);
  return 0;
}

// The lavfi input is a filter graph with a test picture at the given size and 25 frames per
// second, and a 440 Hz tone copied into both stereo channels. For example, "clip out.mp4 10
// 640x360" gives testsrc2=size=640x360:rate=25:duration=10 and a 10-second tone.
int MakeClip(const QString& path, const QString& seconds, const QString& size) {
  TInputOptions input;
  input.FileFormat = QStringLiteral("lavfi");
  input.FileName = QStringLiteral("testsrc2=size=%1:rate=25:duration=%2[out0];"
                                  "sine=frequency=440:sample_rate=44100:duration=%2,pan=stereo|c0=c0|c1=c0[out1]")
                       .arg(size, seconds);
  TOutputOptions output;
  output.FileName = path;
  output.VideoCodec = QStringLiteral("libx264");
  output.AudioCodec = QStringLiteral("aac");
  return Run(input, output);
}

// Takes the preset from OUT's suffix: "clip.mp4" gives ".mp4", whose format item is then picked.
// It is picked as the settings dialog would pick it when the user chooses it.
int ConvertWithPreset(const QString& in, const QString& out) {
  const QString extension = QLatin1Char('.') + QFileInfo(out).suffix();
  const int item = FindFormatItem(extension);
  if (item < 0) {
    std::fprintf(stderr, "no format item for %s\n", qPrintable(extension));
    return 1;
  }
  ConversionSettings settings;
  // The format change must come before ReadSettings, because it loads the preset values that
  // ReadSettings then returns.
  settings.ComboBox_FileExtChange(OutputFormatItems().at(item));
  TOutputOptions output = settings.ReadSettings();
  CompleteForJob(output, out, extension);
  SetContainerFormat(output);
  TInputOptions input;
  input.FileName = in;
  return Run(input, output);
}

}  // namespace

// Exit 2 marks wrong usage, set apart from the 1 that Run returns for a failed conversion.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() == 4 && args[0] == QLatin1String("clip")) return MakeClip(args[1], args[2], args[3]);
  if (args.size() == 3 && args[0] == QLatin1String("convert")) return ConvertWithPreset(args[1], args[2]);
  std::fprintf(stderr, "usage: convert_bench clip OUT SECONDS WxH | convert_bench convert IN OUT\n");
  return 2;
}
