// tollmux-host: loads the tollmux module by path, as any host does, and
// either registers it or writes an ASF file from test sources through it.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <iostream>
#include <string>

#include "host/graph_session.h"
#include "host/host_options.h"
#include "host/module_loader.h"

namespace {

// Finds the running executable through /proc/self/exe and swaps its file name for name; if
// readlink fails the bare name is returned. readlink writes no terminator, so the string is built
// from the returned length.
std::string BesideHost(const std::string& name) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return name;
  std::string folder(path, static_cast<size_t>(length));
  return folder.substr(0, folder.rfind('/') + 1) + name;
}

// Sixteen bytes hold "0x", eight hex digits and the terminator.
std::string Code(tollimar::mux::HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tollimar::mux;
  std::string error;
  const auto options = host::ParseHostOptions(argc, argv, &error);
  // A bad command line exits with 2; a load or registration failure exits with 1.
  if (!options) {
    std::cerr << "tollmux-host: " << error << "\n" << host::kHostUsage;
    return 2;
  }
  if (options->help) {
    std::cout << host::kHostUsage;
    return 0;
  }
  // With no module option the module is looked for in the host's own folder, not the current
  // directory.
  const std::string path = options->module.empty() ? BesideHost(kModuleFileName) : options->module;
  const auto module = host::LoadedModule::Load(path, &error);
  if (!module) {
    std::cerr << "tollmux-host: cannot load " << path << ": " << error << "\n";
    return 1;
  }
  // Registration and unregistration take precedence over writing a file and end the run.
  if (options->do_register || options->do_unregister) {
    const HRESULT hr = options->do_register ? module->RegisterServer() : module->UnregisterServer();
    std::cout << (options->do_register ? "register " : "unregister ") << Code(hr) << "\n";
    return FAILED(hr) ? 1 : 0;
  }
  // Otherwise the graph session's result becomes the exit code.
  return host::RunGraphSession(*options, *module, std::cout, std::cerr);
}
