// tollimar-cli probe, run as scripts run it.

#include "conversion_harness.h"
#include "support/cli_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tollimar::test {
namespace {

// With --json, the whole description is one output line: a JSON object whose "lines" array holds
// at least 8 entries, starting with the file name and the container.
TEST(ProbeCommand, PrintsTheDescriptionAsJsonLines) {
  const CliRun outcome = RunCli({QStringLiteral("probe"), QStringLiteral("--json"), TestClip()});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  const QList<QByteArray> lines = outcome.out.toUtf8().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 1);
  const QJsonArray description = QJsonDocument::fromJson(lines[0]).object().value(QStringLiteral("lines")).toArray();
  ASSERT_GE(description.size(), 8);
  EXPECT_EQ(description[0].toString(), QStringLiteral("File Name: ") + TestClip());
  EXPECT_EQ(description[1].toString(), QStringLiteral("Format Name: avi"));
}

// Without --json, the same description prints as plain lines; the 2 s test clip gives the duration
// line shown.
TEST(ProbeCommand, PrintsPlainLinesWithoutJson) {
  const CliRun outcome = RunCli({QStringLiteral("probe"), TestClip()});
  ASSERT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
  EXPECT_TRUE(outcome.out.startsWith("File Name: " + TestClip() + "\n"));
  EXPECT_TRUE(outcome.out.contains("\nDuration: 00:00:02.00\n"));
}

// Exit code 1 means the file could not be probed, with the path on stderr and nothing on stdout.
// Exit code 2 means bad usage, here a missing file argument.
TEST(ProbeCommand, ExitCodesTellFailureFromBadUsage) {
  const CliRun missing = RunCli({QStringLiteral("probe"), QStringLiteral("/nonexistent/clip.mp4")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.isEmpty());
  EXPECT_TRUE(missing.err.contains("/nonexistent/clip.mp4")) << missing.err.toStdString();
  EXPECT_EQ(RunCli({QStringLiteral("probe")}).exitCode, 2);
}

}  // namespace
}  // namespace tollimar::test
