// The main window on the offscreen platform, in the program's own style:
// - BM_ShowMainWindow: creating and showing it until its first paint is
//   done (target: under 0.5 s);
// - BM_RedrawThousandTasks: a full redraw of the grid holding 1,000 tasks
//   (target: under 50 ms); its "rss_mib" counter is the resident memory of
//   the process with that window up (target: under 120 MiB);
// - BM_ProgressRedrawsDuringDownload: the user-interface thread's processor
//   time while the window shows a 1 GiB download from a local server at full
//   speed, as a share of one core (target: under 5%).

#include "app/chrome/program_style.h"
#include "app/log_window.h"
#include "app/main_window.h"
#include "app/notification_icon.h"
#include "app/task_grid_view.h"
#include "fixtures/fake_site/fake_site.h"
#include "tasks/run_log.h"
#include "tasks/task_engine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

namespace tollimar {
namespace {

// Holds what every main window is given. log is declared before log_window, which takes it, so it
// is built first and destroyed last. Each window below is destroyed before its Shell.
struct Shell {
  RunLog log;
  TForm_Log log_window{log, MainThreadDispatcher()};
  NotificationIcon icon{false};

  std::unique_ptr<TForm_BAT> NewWindow() {
    return std::make_unique<TForm_BAT>(MainWindowContext{log_window, icon, log, MainThreadDispatcher()},
                                       MainWindowServices::System());
  }
};

// Every third task (i % 3 == 0) is downloading and the rest are ready. Progress steps by 1,000 out
// of 1,000,000, so task 500 is at 500,000, halfway.
void AddTasks(TaskEngine& engine, int count) {
  for (int i = 0; i < count; ++i) {
    TaskPtr task = TaskNew();
    task->Row = -1;
    task->Kinds = tkDownload | tkConvert;
    task->Source = QStringLiteral("http://www.youtube.com/watch?v=clip%1").arg(i);
    task->DownloadFile = QStringLiteral("/home/user/Videos/DlTemp/clip%1.flv").arg(i);
    task->ConvertFile = QStringLiteral("/home/user/Videos/clip%1.mp4").arg(i);
    task->OutputExt = QStringLiteral(".mp4");
    task->State = i % 3 == 0 ? TaskState::Downloading : TaskState::Ready;
    task->WorkMax = 1000000;
    task->WorkPos = 1000 * i % 1000000;
    engine.Add(task);
  }
}

// /proc/self/status gives a line like "VmRSS:   123456 kB", which becomes 123456 / 1024, about
// 120.6 MiB. The result is 0 when the file cannot be read or has no such line.
double ResidentMiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
  return 0;
}

// repaint paints at once, and processEvents then runs what the show posted. The destruction and
// its events are left out of the time with PauseTiming.
void BM_ShowMainWindow(benchmark::State& state) {
  Shell shell;
  for (auto _ : state) {
    std::unique_ptr<TForm_BAT> window = shell.NewWindow();
    window->show();
    window->repaint();
    QCoreApplication::processEvents();
    state.PauseTiming();
    window.reset();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.SetLabel("target < 500 ms");
}
BENCHMARK(BM_ShowMainWindow)->Unit(benchmark::kMillisecond);

// Each iteration scrolls to row iterations × 37 mod 1000 before the redraw, so the rows shown
// change each time: 0, 37, 74 and so on, with iteration 28 at row 36. The resident size is read
// after the loop, while the window and its 1,000 tasks are still up.
void BM_RedrawThousandTasks(benchmark::State& state) {
  Shell shell;
  std::unique_ptr<TForm_BAT> window = shell.NewWindow();
  AddTasks(window->Engine(), 1000);
  window->show();
  QCoreApplication::processEvents();
  QWidget* grid = window->StringGrid1()->viewport();
  for (auto _ : state) {
    window->StringGrid1()->scrollTo(window->StringGrid1()->model()->index(
        static_cast<int>(state.iterations() * 37 % 1000), 0));
    grid->repaint();
  }
  state.counters["rss_mib"] = ResidentMiB();
  state.SetLabel("target < 50 ms, rss < 120 MiB");
}
BENCHMARK(BM_RedrawThousandTasks)->Unit(benchmark::kMillisecond);

// Processor time of the calling thread, in seconds.
double ThreadCpuSeconds() {
  // RUSAGE_THREAD is Linux-only. User and system time are added together.
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// 1,024 pieces of 1 MiB make the 1 GiB body. The proxy sends requests for media.example to the
// fake site. The engine is cleared before each task, so each iteration runs one download. The
// two-minute single shot ends the loop if the run never ends. For example, 0.3 s of processor time
// over a 6 s run gives ui_core_percent 5. The counters are overwritten each iteration, so the last
// run's values are the ones reported.
void BM_ProgressRedrawsDuringDownload(benchmark::State& state) {
  constexpr qint64 kPiece = 1024 * 1024;
  test::FakeSite site;
  test::FakeResponse body = test::FakeResponse::Page(QByteArray(kPiece, 'v'), "video/x-flv");
  body.repeat = 1024;
  site.Serve(QStringLiteral("media.example"), QStringLiteral("/big.flv"), body);
  const test::ProxyThroughFakeSite proxy(site);
  QTemporaryDir target;
  Shell shell;
  std::unique_ptr<TForm_BAT> window = shell.NewWindow();
  window->show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    TaskPtr task = TaskNew();
    task->Row = -1;
    task->Kinds = tkDownload;
    task->Source = QStringLiteral("http://media.example/big.flv");
    task->DownloadFile = target.filePath(QStringLiteral("big.flv"));
    (void)window->Engine().Clear();
    (void)window->Engine().Add(task);
    QEventLoop loop;
    QObject::connect(&window->Engine(), &TaskEngine::RunEnded, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = ThreadCpuSeconds();
    (void)window->Engine().Start();
    loop.exec();
    const double seconds = static_cast<double>(wall.nsecsElapsed()) / 1e9;
    state.counters["ui_core_percent"] = 100.0 * (ThreadCpuSeconds() - cpuBefore) / seconds;
    state.counters["MiB_per_s"] = 1024.0 / seconds;
    state.SetIterationTime(seconds);
  }
  state.SetLabel("target: ui_core_percent < 5");
}
// The time is the wall seconds passed to SetIterationTime, over three full downloads.
BENCHMARK(BM_ProgressRedrawsDuringDownload)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tollimar

// The platform variable must be set before QApplication is built, since the platform is chosen
// then. The temporary home lives until main returns, which is after every benchmark has run.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir home;
  qputenv("TOLLIMAR_HOME", home.path().toUtf8());
  QApplication app(argc, argv);
  tollimar::chrome::ApplyProgramStyle(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
