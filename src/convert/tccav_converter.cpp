/*
 * Wraps the converter plugin's C function table. LoadAVLib creates the plugin's converter,
 * registers three static event handlers with this object as their context, and pushes the stored
 * progress interval and log level. Every later call checks that the converter exists and forwards
 * to the table. Failed calls copy the plugin's last error into last_error_. The option records are
 * turned into UTF-8 name/value arrays that stay alive only for the call that uses them.
 */
#include "convert/tccav_converter.h"

#include "convert/converter_library.h"
#include "convert/transcoder_options.h"

#include <algorithm>
#include <vector>

namespace tollimar {
namespace {

// Keeps the UTF-8 texts of an option list alive for one plugin call.
class OptionArray {
 public:
  // Pointers are taken only once texts_ is complete, then point into its byte arrays; the object
  // must outlive the plugin call that reads them.
  explicit OptionArray(const TranscoderOptionList& list) {
    for (const auto& [name, value] : list) texts_.push_back({name.toUtf8(), value.toUtf8()});
    for (const auto& [name, value] : texts_) options_.push_back({name.constData(), value.constData()});
  }
  const TollimarOption* data() const { return options_.data(); }
  int size() const { return static_cast<int>(options_.size()); }

 private:
  std::vector<std::pair<QByteArray, QByteArray>> texts_;
  std::vector<TollimarOption> options_;
};

}  // namespace

TCCAVConverter::TCCAVConverter() = default;

TCCAVConverter::~TCCAVConverter() {
  // Only a created converter is destroyed; before LoadAVLib succeeds there is nothing to release.
  if (converter_) api_->destroy(converter_);
}

void TCCAVConverter::SetProgressInterval(int milliseconds) {
  // Clamped: 50 becomes 100.
  progress_interval_ = std::max(100, milliseconds);
  // Before loading, the value is only stored; LoadAVLib applies it.
  if (converter_) api_->set_progress_interval(converter_, progress_interval_);
}

void TCCAVConverter::SetLogLevel(TLogLevel level) {
  log_level_ = level;
  if (converter_) api_->set_log_level(converter_, level);
}

bool TCCAVConverter::LoadAVLib(const QString& folder) {
  // A second call returns true without loading again.
  if (converter_) return true;
  const Outcome<const TollimarConverterApi*> library = LoadConverterLibrary(folder);
  if (!library) {
    last_error_ = library.Error();
    return false;
  }
  const TollimarConverterApi* api = library.Value();
  converter_ = api->create();
  if (!converter_) {
    last_error_ = QStringLiteral("The converter cannot be created");
    return false;
  }
  // api_ is set only after create succeeds, so Loaded() never reports a library without a
  // converter.
  api_ = api;
  // `this` is the context the plugin passes back as `self` to the static handlers.
  const TollimarConverterEvents events{this, &ProgressEvent, &TerminateEvent, &LogEvent};
  api_->set_events(converter_, &events);
  api_->set_progress_interval(converter_, progress_interval_);
  api_->set_log_level(converter_, log_level_);
  return true;
}

bool TCCAVConverter::Ready() {
  if (converter_) return true;
  last_error_ = QStringLiteral("The codec libraries are not loaded");
  return false;
}

bool TCCAVConverter::OpenProbe(const QString& fileName, const QString& formatName) {
  if (!Ready()) return false;
  // The UTF-8 temporaries last until the call returns; an empty format name asks the plugin to
  // detect the format.
  if (api_->probe_open(converter_, fileName.toUtf8().constData(), formatName.toUtf8().constData())) return true;
  last_error_ = QString::fromUtf8(api_->last_error(converter_));
  return false;
}

QString TCCAVConverter::ProbeFileName() const {
  return converter_ ? QString::fromUtf8(api_->probe_file_name(converter_)) : QString();
}

QStringList TCCAVConverter::ProbeDescription() const {
  if (!converter_) return {};
  const QString text = QString::fromUtf8(api_->probe_description(converter_));
  // Empty text gives an empty list rather than one empty line.
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TCCAVConverter::CloseProbe() {
  if (converter_) api_->probe_close(converter_);
}

void TCCAVConverter::ClearJobs() {
  if (converter_) api_->clear_jobs(converter_);
}

int TCCAVConverter::AddInput(const TInputOptions& input) {
  if (!Ready()) return -1;
  const QByteArray file = input.FileName.toUtf8();
  const QByteArray format = input.FileFormat.toUtf8();
  // The ExtOptions lines become name/value pairs; `file`, `format` and `options` stay alive until
  // add_input returns.
  const OptionArray options(ParseOptionLines(input.ExtOptions));
  const TollimarInput request{file.constData(), format.constData(), input.StartTime, input.Duration, options.data(),
                              options.size()};
  // A negative index is the plugin's failure signal.
  const int index = api_->add_input(converter_, &request);
  if (index < 0) last_error_ = QString::fromUtf8(api_->last_error(converter_));
  return index;
}

bool TCCAVConverter::SetOutputFile(int index, const TOutputOptions& output) {
  if (!Ready()) return false;
  // The record's settings, in the order built by TranscoderOptions.
  const OptionArray options(TranscoderOptions(output));
  if (api_->set_output(converter_, index, output.FileName.toUtf8().constData(), options.data(), options.size())) {
    return true;
  }
  last_error_ = QString::fromUtf8(api_->last_error(converter_));
  return false;
}

bool TCCAVConverter::Start() {
  if (!Ready()) return false;
  if (api_->start(converter_)) return true;
  last_error_ = QString::fromUtf8(api_->last_error(converter_));
  return false;
}

void TCCAVConverter::StopAll() {
  if (converter_) api_->stop_all(converter_);
}

bool TCCAVConverter::Running() const { return converter_ && api_->running(converter_); }

// Runs on the worker thread; `self` is the object registered in LoadAVLib.
void TCCAVConverter::ProgressEvent(void* self, const TollimarProgress* p) {
  auto* converter = static_cast<TCCAVConverter*>(self);
  if (converter->OnProgress) {
    converter->OnProgress(p->index, p->frame_number, p->fps, p->current_duration_us, p->quality, p->bitrate_kbps,
                          p->current_size, p->total_duration_us);
  }
}

void TCCAVConverter::TerminateEvent(void* self, int index, int finished, int exception, const char* message) {
  auto* converter = static_cast<TCCAVConverter*>(self);
  // The plugin's integer flags become bools: any nonzero value is true.
  if (converter->OnTerminate) converter->OnTerminate(index, finished != 0, exception != 0, QString::fromUtf8(message));
}

void TCCAVConverter::LogEvent(void* self, int index, int level, const char* message) {
  auto* converter = static_cast<TCCAVConverter*>(self);
  // The plugin's level number is passed on as a TLogLevel as it stands.
  if (converter->OnLog) converter->OnLog(index, static_cast<TLogLevel>(level), QString::fromUtf8(message));
}

}  // namespace tollimar
