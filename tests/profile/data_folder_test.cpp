// Where the program and the tollmux module write: one rule for both.

#include "profile/data_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

namespace tollimar::profile {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous_) setenv(name_, previous_->c_str(), 1); else unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> previous_;
};

class DataFolder : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("data_folder_test_" + std::to_string(getpid()));
    fs::create_directories(root_ / "program");
    fs::create_directories(root_ / "home");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Path(const char* name) const { return (root_ / name).string(); }

  fs::path root_;
};

TEST_F(DataFolder, TollimarHomeNamesOneFolderForBoth) {
  const ScopedEnv home("TOLLIMAR_HOME", Path("portable"));
  EXPECT_EQ(DataFolderFor(Path("program")), Path("portable") + "/");
}

TEST_F(DataFolder, AWritableProgramFolderIsTheDataFolder) {
  const ScopedEnv home("TOLLIMAR_HOME", std::nullopt);
  EXPECT_EQ(DataFolderFor(Path("program") + "/"), Path("program") + "/");
  EXPECT_EQ(DataFolderFor(Path("program")), Path("program") + "/");
}

struct UserFolderCase {
  const char* name;
  std::optional<std::string> xdg_data_home;  // relative to the test's root when set
  bool relative;                             // given as a relative path (invalid)
  const char* expected;                      // relative to the test's root
};

void PrintTo(const UserFolderCase& c, std::ostream* out) { *out << c.name; }

class UserDataFolder : public DataFolder, public testing::WithParamInterface<UserFolderCase> {};

// A program folder the user cannot write to (here: one that does not exist,
// which holds for root as well) sends the writes to the user's data folder,
// created on first use.
TEST_P(UserDataFolder, TakesTheWritesOfAnInstalledProgram) {
  const UserFolderCase& c = GetParam();
  const ScopedEnv tollimar_home("TOLLIMAR_HOME", std::nullopt);
  const ScopedEnv home("HOME", Path("home"));
  std::optional<std::string> xdg;
  if (c.xdg_data_home) xdg = c.relative ? *c.xdg_data_home : Path(c.xdg_data_home->c_str());
  const ScopedEnv data_home("XDG_DATA_HOME", xdg);

  const std::string folder = DataFolderFor(Path("no-such-program-folder"));
  EXPECT_EQ(folder, Path(c.expected));
  EXPECT_TRUE(fs::is_directory(folder));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFolder,
    testing::Values(UserFolderCase{"XdgDataHome", std::string("xdg"), false, "xdg/tollimar/"},
                    UserFolderCase{"NoXdgDataHome", std::nullopt, false, "home/.local/share/tollimar/"},
                    UserFolderCase{"RelativeXdgDataHomeIsIgnored", std::string("rel/xdg"), true,
                                   "home/.local/share/tollimar/"}),
    [](const testing::TestParamInfo<UserFolderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tollimar::profile
