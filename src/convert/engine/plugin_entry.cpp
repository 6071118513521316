// The plugin's C entry point and the function table behind it. Nothing
// thrown inside the converter crosses into the program.

#include "convert/converter_plugin_api.h"
#include "convert/engine/converter.h"

extern "C" {
#include <libavdevice/avdevice.h>
}

#include <mutex>
#include <new>

namespace tollimar::engine {
namespace {

// The handle the program holds is a Converter pointer cast to the opaque type, so every handle
// must come from Create.
Converter* Cast(TollimarConverter* converter) { return reinterpret_cast<Converter*>(converter); }

// A null text becomes an empty string.
std::string Text(const char* text) { return text ? text : ""; }

OptionList Options(const TollimarOption* options, int count) {
  OptionList list;
  // A null array or a count of zero or less gives an empty list.
  for (int i = 0; options && i < count; ++i) list.emplace_back(Text(options[i].name), Text(options[i].value));
  return list;
}

template <typename Result, typename Work>
Result Guarded(TollimarConverter* converter, Result failed, Work work) noexcept {
  try {
    return work(Cast(converter));
  } catch (const std::bad_alloc&) {
    return failed;
  } catch (...) {
    return failed;
  }
}

TollimarConverter* Create() noexcept {
  static std::once_flag devices;
  // Devices are registered once per process, however many converters are created on however many
  // threads.
  std::call_once(devices, [] { avdevice_register_all(); });
  try {
    // A failed allocation or constructor gives a null handle instead of an exception.
    return reinterpret_cast<TollimarConverter*>(new Converter());
  } catch (...) {
    return nullptr;
  }
}

void Destroy(TollimarConverter* converter) noexcept { delete Cast(converter); }

void SetEvents(TollimarConverter* converter, const TollimarConverterEvents* events) noexcept {
  // A null events table is replaced by a value-initialised one.
  Cast(converter)->SetEvents(events ? *events : TollimarConverterEvents{});
}

void SetProgressInterval(TollimarConverter* converter, int milliseconds) noexcept {
  Cast(converter)->SetProgressInterval(milliseconds);
}

void SetLogLevel(TollimarConverter* converter, int level) noexcept { Cast(converter)->SetLogLevel(level); }

int ProbeOpen(TollimarConverter* converter, const char* file_name, const char* format_name) noexcept {
  // Answers 1 when the probe opened and 0 otherwise, including when an exception was thrown.
  return Guarded(converter, 0, [&](Converter* c) { return c->ProbeOpen(Text(file_name), Text(format_name)) ? 1 : 0; });
}

const char* ProbeFileName(TollimarConverter* converter) noexcept { return Cast(converter)->ProbeFileName().c_str(); }

const char* ProbeDescription(TollimarConverter* converter) noexcept {
  return Cast(converter)->ProbeDescription().c_str();
}

void ProbeClose(TollimarConverter* converter) noexcept { Cast(converter)->ProbeClose(); }

void ClearJobs(TollimarConverter* converter) noexcept { Cast(converter)->ClearJobs(); }

int AddInput(TollimarConverter* converter, const TollimarInput* input) noexcept {
  // A null input answers -1 before the converter is touched, as a failure inside does.
  if (!input) return -1;
  return Guarded(converter, -1, [&](Converter* c) {
    InputRequest request{Text(input->file_name), Text(input->format_name), input->start_ms, input->length_ms,
                         Options(input->options, input->option_count)};
    return c->AddInput(request);
  });
}

int SetOutput(TollimarConverter* converter, int index, const char* file_name, const TollimarOption* options,
              int option_count) noexcept {
  return Guarded(converter, 0, [&](Converter* c) {
    return c->SetOutput(index, Text(file_name), Options(options, option_count)) ? 1 : 0;
  });
}

int Start(TollimarConverter* converter) noexcept {
  return Guarded(converter, 0, [](Converter* c) { return c->Start() ? 1 : 0; });
}

void StopAll(TollimarConverter* converter) noexcept { Cast(converter)->StopAll(); }

int Running(TollimarConverter* converter) noexcept { return Cast(converter)->Running() ? 1 : 0; }

const char* LastError(TollimarConverter* converter) noexcept { return Cast(converter)->LastError().c_str(); }

// The fields follow the struct's order, with the version and the table's size first.
const TollimarConverterApi kApi = {
    TOLLIMAR_CONVERTER_API_VERSION,
    sizeof(TollimarConverterApi),
    Create,
    Destroy,
    SetEvents,
    SetProgressInterval,
    SetLogLevel,
    ProbeOpen,
    ProbeFileName,
    ProbeDescription,
    ProbeClose,
    ClearJobs,
    AddInput,
    SetOutput,
    Start,
    StopAll,
    Running,
    LastError,
};

}  // namespace
}  // namespace tollimar::engine

extern "C" __attribute__((visibility("default"))) const TollimarConverterApi* tollimar_converter_entry(
    uint32_t wanted_version) {
  // Only the exact version gets the table; any other version gets null.
  return wanted_version == TOLLIMAR_CONVERTER_API_VERSION ? &tollimar::engine::kApi : nullptr;
}
