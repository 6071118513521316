// The profile lines every profile file of the program and of the tollmux
// module is read and edited with: one table of reads, one of edits.

#include "profile/profile_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace tollimar::profile {
namespace {

// One lookup: the text to parse, the section and key asked for, and the value expected.
struct ReadCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  // nullopt means the key was not found, unlike an empty string, which is a present but empty
  // value.
  std::optional<std::string> value;
};

// Lets gtest name a failing case instead of dumping its raw text.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, FindsTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ProfileLines(c.text).Value(c.section, c.key), c.value);
}

// Names match without case or surrounding space and the value is trimmed. The first matching
// section and key win, and comment lines and keys before any header are ignored. A header may
// carry a trailing comment or lack its closing bracket, and the value is everything after the
// first equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRead,
    testing::Values(
        ReadCase{"case_and_spacing_ignored", "[Main]\n  Name =  value one \r\n", "MAIN", "name", "value one"},
        ReadCase{"first_section_wins", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
        ReadCase{"first_key_wins", "[A]\nk=1\nK=2\n", "A", "K", "1"},
        ReadCase{"key_in_other_section", "[A]\nx=1\n[B]\nk=2\n", "A", "k", std::nullopt},
        ReadCase{"comment_is_no_key", "[A]\n;k=1\n", "A", "k", std::nullopt},
        ReadCase{"keys_before_any_section", "k=1\n[A]\n", "A", "k", std::nullopt},
        ReadCase{"comment_after_header", "[SOFTWARE\\tollimar] ; kept by hand\nHelpURL=x\n", "software\\TOLLIMAR",
                 "helpurl", "x"},
        ReadCase{"header_without_bracket", "[Open\nk=1\n", "Open", "k", "1"},
        ReadCase{"empty_value", "[A]\nk=\n", "A", "k", ""},
        ReadCase{"value_keeps_inner_equals", "[A]\nk=a=b\n", "A", "k", "a=b"},
        ReadCase{"missing_section", "", "A", "k", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// One edit: the text before, a callback that changes it, and the exact bytes expected after.
struct EditCase {
  const char* name;
  const char* before;
  // The callback may hold its own EXPECTs to check what a remove returns.
  std::function<void(ProfileLines&)> edit;
  const char* after;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class ProfileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileEdit, ChangesItsLinesAndKeepsEveryOtherByte) {
  const EditCase& c = GetParam();
  ProfileLines lines(c.before);
  c.edit(lines);
  EXPECT_EQ(lines.ToBytes(), c.after);
}

// A replaced value is trimmed and keeps the key's spelling, indentation and line ending. New keys
// go after the section's last entry, and a new section follows a blank line, ending any
// unterminated last line first. Removes take whole lines up to the next header, and a tree spares
// names that only share its prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileEdit,
    testing::Values(
        EditCase{"replace_in_place_keeping_spelling", "; top\n[Main]\nA=1\n  b = 2\n[Other]\nb=9\n",
                 [](ProfileLines& t) { t.SetValue("main", "B", "3"); }, "; top\n[Main]\nA=1\n  b = 3\n[Other]\nb=9\n"},
        EditCase{"replace_keeps_crlf", "[A]\r\nk=1\r\nj=2\r\n", [](ProfileLines& t) { t.SetValue("A", "k", " 5 "); },
                 "[A]\r\nk=5\r\nj=2\r\n"},
        EditCase{"add_before_the_gap", "[Main]\nA=1\n\n[Other]\nx=1\n", [](ProfileLines& t) { t.SetValue("Main", "C", "2"); },
                 "[Main]\nA=1\nC=2\n\n[Other]\nx=1\n"},
        EditCase{"new_section_at_the_end", "[Main]\nA=1", [](ProfileLines& t) { t.SetValue("New", "K", "v"); },
                 "[Main]\nA=1\n\n[New]\nK=v\n"},
        EditCase{"new_section_in_crlf_file", "[Main]\r\nA=1\r\n", [](ProfileLines& t) { t.SetValue("N", "K", "v"); },
                 "[Main]\r\nA=1\r\n\r\n[N]\r\nK=v\r\n"},
        EditCase{"remove_key_only_its_line", "[A]\nk=1\n; note\nj=2\n", [](ProfileLines& t) { EXPECT_TRUE(t.RemoveKey("a", "K")); },
                 "[A]\n; note\nj=2\n"},
        EditCase{"remove_section_up_to_next", "[A]\nk=1\n[B]\nj=2\n", [](ProfileLines& t) { EXPECT_TRUE(t.RemoveSection("a")); },
                 "[B]\nj=2\n"},
        EditCase{"remove_tree_not_siblings", "[A]\nk=1\n[A\\B]\nk=2\n[A\\BC]\nk=3\n[AB]\nk=4\n",
                 [](ProfileLines& t) { EXPECT_TRUE(t.RemoveSectionTree("a\\b")); }, "[A]\nk=1\n[A\\BC]\nk=3\n[AB]\nk=4\n"},
        EditCase{"remove_tree_keeps_commented_header_after_it",
                 "[SOFTWARE\\Classes\\X]\n@=m\n\n[SOFTWARE\\tollimar] ; kept by hand\nHelpURL=h\n",
                 [](ProfileLines& t) { EXPECT_TRUE(t.RemoveSectionTree("SOFTWARE\\Classes\\X")); },
                 "[SOFTWARE\\tollimar] ; kept by hand\nHelpURL=h\n"},
        EditCase{"remove_missing", "[A]\nk=1", [](ProfileLines& t) { EXPECT_FALSE(t.RemoveSectionTree("B")); }, "[A]\nk=1"},
        EditCase{"bytes_that_are_not_text_kept", "[A]\nk=1\n\xff\xfe junk\n", [](ProfileLines& t) { t.SetValue("A", "k", "2"); },
                 "[A]\nk=2\n\xff\xfe junk\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(ProfileNames, LineBreakingNamesAndValuesAreInvalid) {
  // Names must not be empty or blank, start with '[' or ';', or contain '=', ']' or a line break;
  // a ';' inside a name is allowed.
  for (const char* name : {"", "  ", "a=b", "[a", "a]", ";a", "a\nb", "a\rb"}) EXPECT_FALSE(IsValidName(name)) << name;
  for (const char* name : {"Key", "SOFTWARE\\tollimar", "a;b"}) EXPECT_TRUE(IsValidName(name)) << name;
  EXPECT_FALSE(IsValidValue("a\nb"));
  // Values may hold '=', ';' and brackets, since only a line break could split the line.
  EXPECT_TRUE(IsValidValue("a=b;[c]"));
}

}  // namespace
}  // namespace tollimar::profile
