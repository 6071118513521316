// tollimar-cli convert, run as scripts run it: what it refuses and what it
// says when a conversion cannot be set up.

#include "conversion_harness.h"
#include "support/cli_process.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tollimar::test {
namespace {

// Each test gets a fresh temporary home holding a link named LibAV to the folder PluginFolder()
// returns, plus a separate folder for outputs; QTemporaryDir deletes both when the fixture is
// destroyed.
class ConvertCommand : public ::testing::Test {
 protected:
  ConvertCommand() {
    home_path_ = home_.path() + QLatin1Char('/');
    // The link puts the plugin folder inside the home the CLI is given, without copying it.
    QFile::link(PluginFolder(), home_path_ + QStringLiteral("LibAV"));
  }
  // Each run inherits the test's own environment, with only TOLLIMAR_HOME replaced by this
  // fixture's home.
  CliRun Run(const QStringList& args) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOLLIMAR_HOME"), home_path_);
    return RunCli(args, environment, 60000);
  }
  // Only builds a path inside the output folder; nothing is created there.
  QString Path(const QString& name) const { return QDir(out_.path()).filePath(name); }

  QTemporaryDir home_;
  QString home_path_;
  QTemporaryDir out_;
};

// A refused argument mix exits with 2, while a conversion that fails during set-up exits with 1 in
// the next test.
TEST_F(ConvertCommand, AFormatAndAnOutputOfAnotherExtensionAreRefused) {
  const CliRun refused = Run({QStringLiteral("convert"), TestClip(), QStringLiteral("-o"), Path("k.mp4"),
                              QStringLiteral("--format"), QStringLiteral("mp3")});
  EXPECT_EQ(refused.exitCode, 2) << refused.err.toStdString();
  EXPECT_TRUE(refused.err.contains(QStringLiteral("does not end in \".mp3\""))) << refused.err.toStdString();
  // The refusal happens before any output file is written.
  EXPECT_FALSE(QFile::exists(Path("k.mp4")));

  // The output ends in ".MP3" while the format is "mp3", so the extension check ignores case.
  const CliRun matching = Run({QStringLiteral("convert"), TestClip(), QStringLiteral("-o"), Path("k.MP3"),
                               QStringLiteral("--format"), QStringLiteral("mp3")});
  EXPECT_EQ(matching.exitCode, 0) << matching.err.toStdString();
  EXPECT_GT(QFile(Path("k.MP3")).size(), 0);
}

// Each case gives the arguments that follow "-o", with the output path first, then the text the
// converter's reason must contain.
TEST_F(ConvertCommand, ASetUpFailureShowsTheConvertersReason) {
  const struct {
    const char* name;
    QStringList args;
    const char* reason;
  } cases[] = {
      {"unwritable output", {"/sys/x.mp4"}, "Cannot create '/sys/x.mp4'"},
      {"unknown extra option", {Path("x.mp4"), "--opt", "frobnicate=1"}, "frobnicate"},
      {"codec the container cannot hold", {Path("x.flv"), "--acodec", "flac"}, "cannot hold codec 'flac'"},
  };
  for (const auto& c : cases) {
    // The /sys case is skipped when /sys is writable, because then the output could be created and
    // the run would not fail.
    if (c.args.first().startsWith(QLatin1String("/sys")) && ::access("/sys", W_OK) == 0) continue;
    const CliRun run = Run(QStringList{QStringLiteral("convert"), TestClip(), QStringLiteral("-o")} + c.args);
    EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\"Convert Failed\""))) << c.name << ": " << run.err.toStdString();
    // The reason is looked for on stdout, while the "Convert Failed" title is looked for on
    // stderr.
    EXPECT_TRUE(run.out.contains(QString::fromLatin1(c.reason))) << c.name << ": " << run.out.toStdString();
  }
}

}  // namespace
}  // namespace tollimar::test
