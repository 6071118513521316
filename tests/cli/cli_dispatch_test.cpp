#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct CliRun {
  int exit_code = -1;
  QString out;
  QString err;
};

CliRun RunCli(const QStringList& args) {
  QProcess process;
  process.start(QStringLiteral(TOLLIMAR_CLI), args);
  CliRun run;
  if (!process.waitForFinished(30000)) return run;
  run.exit_code = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TEST(CliDispatch, ExitCodesOfTheGlobalOptions) {
  struct Case {
    QStringList args;
    int exit_code;
    const char* in_stdout;
    const char* in_stderr;
  };
  const Case cases[] = {
      {{"--help"}, 0, "Commands:", ""},
      {{"help"}, 0, "Commands:", ""},
      {{"--version"}, 0, "tollimar-cli ", ""},
      {{}, 2, "usage:", ""},
      {{"no-such-command"}, 2, "", "unknown command \"no-such-command\""},
      {{"--json", "no-such-command"}, 2, "", "unknown command"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.in_stdout))) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.in_stderr))) << run.err.toStdString();
  }
}

}  // namespace
