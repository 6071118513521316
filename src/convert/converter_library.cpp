/*
 * Loads the converter plugin from a folder with dlopen, looks up its entry point and keeps the
 * first function table that matches this program's interface version for the rest of the process.
 */
#include "convert/converter_library.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

namespace tollimar {

Outcome<const TollimarConverterApi*> LoadConverterLibrary(const QString& folder) {
  // The static pointer is read and written only under the lock; every failure path leaves it null,
  // so the next call tries the whole load again.
  static std::mutex mutex;
  static const TollimarConverterApi* loaded = nullptr;
  std::lock_guard lock(mutex);
  if (loaded) return loaded;

  const QString path = QDir(folder).filePath(QString::fromLatin1(kConverterPluginName));
  if (!QFileInfo::exists(path)) return Result::Fail(QStringLiteral("The converter plugin %1 is missing").arg(path));
  void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return Result::Fail(QStringLiteral("Cannot load %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
  auto entry = reinterpret_cast<TollimarConverterEntry>(dlsym(handle, TOLLIMAR_CONVERTER_ENTRY));
  const TollimarConverterApi* api = entry ? entry(TOLLIMAR_CONVERTER_API_VERSION) : nullptr;
  // A table smaller than the program's would lack functions the program calls. The handle is
  // closed only when the plugin is rejected; after a success it is never closed, so the plugin's
  // code stays mapped.
  if (!api || api->version != TOLLIMAR_CONVERTER_API_VERSION || api->size < sizeof(TollimarConverterApi)) {
    dlclose(handle);
    return Result::Fail(QStringLiteral("%1 is not a converter plugin of interface version %2")
                    .arg(path)
                    .arg(TOLLIMAR_CONVERTER_API_VERSION));
  }
  loaded = api;
  return loaded;
}

}  // namespace tollimar
