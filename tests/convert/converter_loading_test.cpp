// Loading the converter plugin. A program of its own: the plugin, once
// loaded, stays loaded for the whole process.

#include "conversion_harness.h"
#include "convert/converter_library.h"
#include "convert/tccav_converter.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tollimar::test {
namespace {

TEST(ConverterLoading, FailsWithoutAWorkingPluginAndSucceedsOnceItIsThere) {
  QTemporaryDir empty;
  QTemporaryDir broken;
  WriteAll(QDir(broken.path()).filePath(QString::fromLatin1(kConverterPluginName)), "not a shared object");

  TCCAVConverter converter;
  EXPECT_FALSE(converter.LoadAVLib(empty.path()));
  EXPECT_TRUE(converter.LastError().contains(QStringLiteral("missing"))) << converter.LastError().toStdString();
  EXPECT_FALSE(converter.LoadAVLib(broken.path()));
  EXPECT_TRUE(converter.LastError().contains(QStringLiteral("Cannot load"))) << converter.LastError().toStdString();
  EXPECT_FALSE(converter.Loaded());

  EXPECT_TRUE(converter.LoadAVLib(PluginFolder())) << converter.LastError().toStdString();
  EXPECT_TRUE(converter.OpenProbe(TestClip()));

  TCCAVConverter later;
  EXPECT_TRUE(later.LoadAVLib(empty.path()));
  EXPECT_TRUE(later.OpenProbe(TestClip()));
}

}  // namespace
}  // namespace tollimar::test
