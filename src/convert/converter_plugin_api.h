#pragma once

// The binary interface between the program and the converter plugin
// (LibAV/libtollimar-converter.so). Plain C so that neither side depends on
// the other's compiler settings or libraries: the program never links FFmpeg,
// the plugin never links Qt.
//
// The program looks up TOLLIMAR_CONVERTER_ENTRY with dlsym, calls it with the
// interface version it was built for and gets a table of functions, or null
// when the plugin does not offer that version.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TOLLIMAR_CONVERTER_API_VERSION 1u
#define TOLLIMAR_CONVERTER_ENTRY "tollimar_converter_entry"

typedef struct TollimarConverter TollimarConverter;

// One transcoder option: name and value as UTF-8 texts.
typedef struct TollimarOption {
  const char* name;
  const char* value;
} TollimarOption;

typedef struct TollimarInput {
  const char* file_name;
  const char* format_name;  // empty or null: detect
  int64_t start_ms;         // below 0: from the beginning
  int64_t length_ms;        // below 0: to the end
  const TollimarOption* options;  // demuxer options
  int option_count;
} TollimarInput;

typedef struct TollimarProgress {
  int index;
  int64_t frame_number;
  int fps;
  int64_t current_duration_us;  // output time written so far
  double quality;
  double bitrate_kbps;
  int64_t current_size;         // bytes written so far
  int64_t total_duration_us;    // expected output time; 0 when unknown
} TollimarProgress;

// Log levels, in the order of the component's LogLevel property.
enum {
  TOLLIMAR_LOG_QUIET = 0,
  TOLLIMAR_LOG_ERROR = 1,
  TOLLIMAR_LOG_INFO = 2,
  TOLLIMAR_LOG_DEBUG = 3,
  TOLLIMAR_LOG_ALL = 4
};

// Called on the converter's worker thread, one at a time. Texts are valid
// for the duration of the call.
typedef struct TollimarConverterEvents {
  void* context;
  void (*on_progress)(void* context, const TollimarProgress* progress);
  void (*on_terminate)(void* context, int index, int finished, int exception, const char* message);
  void (*on_log)(void* context, int index, int level, const char* message);
} TollimarConverterEvents;

// Texts returned by the functions stay valid until the next call on the same
// converter. Functions other than stop_all are called from one thread.
typedef struct TollimarConverterApi {
  uint32_t version;
  uint32_t size;  // sizeof(TollimarConverterApi) of the plugin

  TollimarConverter* (*create)(void);
  // Stops all jobs, waits for the worker and frees the converter.
  void (*destroy)(TollimarConverter* converter);

  void (*set_events)(TollimarConverter* converter, const TollimarConverterEvents* events);
  void (*set_progress_interval)(TollimarConverter* converter, int milliseconds);
  void (*set_log_level)(TollimarConverter* converter, int level);

  int (*probe_open)(TollimarConverter* converter, const char* file_name, const char* format_name);
  const char* (*probe_file_name)(TollimarConverter* converter);
  // The media description, lines separated by "\n".
  const char* (*probe_description)(TollimarConverter* converter);
  void (*probe_close)(TollimarConverter* converter);

  void (*clear_jobs)(TollimarConverter* converter);
  // Returns the job index or -1 (see last_error).
  int (*add_input)(TollimarConverter* converter, const TollimarInput* input);
  // Options are applied in order; a later one overrides an earlier one.
  // Returns 1 on success, 0 on failure (see last_error).
  int (*set_output)(TollimarConverter* converter, int index, const char* file_name,
                    const TollimarOption* options, int option_count);
  // Runs every job in order on a worker thread; returns at once: 1 when
  // the worker runs (every job then ends with on_terminate), else 0.
  int (*start)(TollimarConverter* converter);
  // Safe from any thread, including inside an event.
  void (*stop_all)(TollimarConverter* converter);
  // Nonzero while the worker thread runs jobs.
  int (*running)(TollimarConverter* converter);
  const char* (*last_error)(TollimarConverter* converter);
} TollimarConverterApi;

typedef const TollimarConverterApi* (*TollimarConverterEntry)(uint32_t wanted_version);

#ifdef __cplusplus
}
#endif
