/*
 * Turns SIGINT and SIGTERM into a call on the main thread through a self-pipe. The handler only
 * sets an atomic flag and writes one byte. A socket notifier on the read end drains that byte in
 * the event loop and runs the registered callbacks. A second signal exits at once with 130.
 */
#include "cli/interrupt.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace tollimar::cli {
namespace {

std::atomic<bool> g_interrupted{false};
int g_wake_pipe[2] = {-1, -1};

// Guards g_callbacks; callbacks run on the main thread only.
std::mutex g_callbacks_lock;
std::vector<std::function<void()>> g_callbacks;

void HandleSignal(int) {
  // exchange returns the old value, so only a signal that arrives while the flag is already set
  // calls _exit; write and _exit may be called from a signal handler, Qt calls may not.
  if (g_interrupted.exchange(true)) _exit(130);
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(g_wake_pipe[1], &byte, 1);
}

void RunCallbacks() {
  std::vector<std::function<void()>> callbacks;
  {
    std::lock_guard<std::mutex> lock(g_callbacks_lock);
    // Callbacks run on a copy, outside the lock, so a callback may call OnInterrupt or
    // RemoveInterruptCallbacks without deadlock.
    callbacks = g_callbacks;
  }
  for (auto& callback : callbacks) callback();
}

}  // namespace

void InstallInterruptHandler() {
  // A second call installs nothing, and neither does a failed pipe.
  if (g_wake_pipe[0] != -1 || pipe(g_wake_pipe) != 0) return;
  // Lives as long as the process; the main event loop owns its notifications.
  static std::unique_ptr<QSocketNotifier> notifier =
      std::make_unique<QSocketNotifier>(g_wake_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, [] {
    char byte;
    [[maybe_unused]] const ssize_t n = read(g_wake_pipe[0], &byte, 1);
    RunCallbacks();
  });
  struct sigaction action {};
  action.sa_handler = HandleSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool Interrupted() { return g_interrupted.load(); }

void OnInterrupt(std::function<void()> callback) {
  std::lock_guard<std::mutex> lock(g_callbacks_lock);
  g_callbacks.push_back(std::move(callback));
}

void RemoveInterruptCallbacks() {
  std::lock_guard<std::mutex> lock(g_callbacks_lock);
  g_callbacks.clear();
}

}  // namespace tollimar::cli
