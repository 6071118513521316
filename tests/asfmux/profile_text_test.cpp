// The registry store text: lines changed in place, the rest kept.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "kit/profile_text.h"

namespace tollimar::mux {
namespace {

struct EditCase {
  const char* name;
  const char* before;
  std::function<void(ProfileText&)> edit;
  const char* after;
};

TEST(ProfileTextTest, EditsKeepEveryOtherLine) {
  const EditCase cases[] = {
      {"replace_in_place", "; top\n[Main]\nA=1\n  b = 2\n[Other]\nb=9\n",
       [](ProfileText& t) { t.SetValue("main", "B", "3"); }, "; top\n[Main]\nA=1\nB=3\n[Other]\nb=9\n"},
      {"add_before_the_gap", "[Main]\nA=1\n\n[Other]\nx=1\n", [](ProfileText& t) { t.SetValue("Main", "C", "2"); },
       "[Main]\nA=1\nC=2\n\n[Other]\nx=1\n"},
      {"new_section_at_the_end", "[Main]\nA=1", [](ProfileText& t) { t.SetValue("New", "K", "v"); },
       "[Main]\nA=1\n\n[New]\nK=v\n"},
      {"remove_tree_not_siblings", "[A]\nk=1\n[A\\B]\nk=2\n[A\\BC]\nk=3\n[AB]\nk=4\n",
       [](ProfileText& t) { EXPECT_TRUE(t.RemoveSectionTree("a\\b")); }, "[A]\nk=1\n[A\\BC]\nk=3\n[AB]\nk=4\n"},
      {"remove_missing", "[A]\nk=1", [](ProfileText& t) { EXPECT_FALSE(t.RemoveSectionTree("B")); }, "[A]\nk=1"},
  };
  const std::string path = testing::TempDir() + "profile_text_test.ini";
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.before;
    }
    ProfileText text;
    ASSERT_EQ(ProfileText::Load(path, &text), S_OK);
    c.edit(text);
    ASSERT_EQ(text.Save(path), S_OK);
    std::ifstream in(path, std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_EQ(saved.str(), c.after);
  }
  std::remove(path.c_str());
}

TEST(ProfileTextTest, FirstMatchWinsAndMissingFileIsEmpty) {
  ProfileText text;
  ASSERT_EQ(ProfileText::Load(testing::TempDir() + "no-such-profile.ini", &text), S_OK);
  EXPECT_TRUE(text.Lines().empty());
  text.SetValue("S", "k", "first");
  EXPECT_EQ(text.Value("s", "K"), "first");
  EXPECT_EQ(text.Value("S", "missing"), std::nullopt);
}

}  // namespace
}  // namespace tollimar::mux
