/*
 * Runs the command-line program with each set of global arguments and checks its exit code and a
 * piece of text expected on standard output and standard error. Help and version exit 0, while no
 * arguments or an unknown command exit 2.
 */
#include "support/cli_process.h"

#include <gtest/gtest.h>

namespace {

using tollimar::test::CliRun;
using tollimar::test::RunCli;

TEST(CliDispatch, ExitCodesOfTheGlobalOptions) {
  struct Case {
    QStringList args;
    int exit_code;
    const char* in_stdout;
    const char* in_stderr;
  };
  // An empty text in the last two columns leaves that stream unchecked, because QString::contains
  // finds an empty string in any text. The `--json` case shows that an unknown command is refused
  // the same way after a global option.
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
    // One loop covers every case, so each failure is labelled with its joined arguments.
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_EQ(run.exitCode, c.exit_code);
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.in_stdout))) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.in_stderr))) << run.err.toStdString();
  }
}

}  // namespace
