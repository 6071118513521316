// The registry store text: lines changed in place, the rest kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/profile_text.h"

namespace tollimar::mux {
namespace {

TEST(ProfileTextTest, SavesWhatWasLoadedWithTheEditOnly) {
  const std::string path = testing::TempDir() + "profile_text_test.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // CRLF line ends, a top comment, a comment after a section header and no final newline: the
    // saved bytes must equal these except for the one edited value.
    out << "; top\r\n[Main]\r\nA=1\r\n[SOFTWARE\\tollimar] ; kept by hand\r\nHelpURL=h";
  }
  ProfileText text;
  ASSERT_EQ(ProfileText::Load(path, &text), S_OK);
  // The section is given as "main" while the file says [Main], so the test expects sections to
  // match without regard to case.
  text.SetValue("main", "A", "2");
  ASSERT_EQ(text.Save(path), S_OK);
  std::ifstream in(path, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), "; top\r\n[Main]\r\nA=2\r\n[SOFTWARE\\tollimar] ; kept by hand\r\nHelpURL=h");
  std::remove(path.c_str());
}

TEST(ProfileTextTest, FirstMatchWinsAndMissingFileIsEmpty) {
  ProfileText text;
  // A profile that does not exist still loads with S_OK and an empty text.
  ASSERT_EQ(ProfileText::Load(testing::TempDir() + "no-such-profile.ini", &text), S_OK);
  EXPECT_TRUE(text.Bytes().empty());
  text.SetValue("S", "k", "first");
  // Both the section and the key are looked up without regard to case.
  EXPECT_EQ(text.Value("s", "K"), "first");
  EXPECT_EQ(text.Value("S", "missing"), std::nullopt);
}

}  // namespace
}  // namespace tollimar::mux
