/*
 * Drives DuplicateScan over temporary file trees and checks which files are grouped. A table of
 * cases covers the name and content rules. Other tests check that a path reached several ways is
 * listed once, that hard links carry an equal identity, and that same-date compares to the
 * millisecond. Further tests cover the live counters, symbolic links, names that are not UTF-8,
 * unreadable files and folders, a folder removed during the walk, and protected system folders,
 * plus FileChecksum and NormalizeFolderPath. Summary writes each name group as "name:count" and
 * each content group as its first file's path relative to the root.
 */
#include "cleaning/duplicate_scan.h"
#include "cleaning/file_checksum.h"
#include "cleaning/file_classes.h"
#include "file_tree.h"
#include "support/obey_file_permissions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <unordered_map>

namespace tollimar::cleaning {
namespace {

using test::FileTree;

constexpr int64_t kGiB = int64_t{1} << 30;

// Two different 8-byte texts with the same CRC-32, found by a birthday search.
std::pair<std::string, std::string> CrcCollision() {
  // A fixed seed gives the same pair on every run. For a 32-bit checksum a collision is expected
  // after about 2^16 draws.
  std::mt19937_64 random(7);
  std::unordered_map<uint32_t, std::string> seen;
  for (;;) {
    const uint64_t value = random();
    const std::string text(reinterpret_cast<const char*>(&value), sizeof value);
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()), 8));
    const auto [it, added] = seen.emplace(crc, text);
    // emplace fails when the checksum was seen before. The pair is returned only if the two texts
    // differ, since the generator may repeat a value.
    if (!added && it->second != text) return {it->second, text};
  }
}

struct FileSpec {
  std::string path;  // the first folder is the root the file is found under
  std::string content;
  int64_t modified = 1000000000;
  int64_t sparseSize = -1;  // when set, a file of this size without data
};

struct ScanCase {
  const char* title;
  std::vector<FileSpec> files;
  std::function<void(ScanOptions&)> options;
  std::vector<std::string> groups;  // every group in creation order, "key:count"
  // The top folders whose roots take only their own files.
  std::vector<std::string> filesOnlyRoots = {};
};

void AllFilesByName(ScanOptions& o) { o.fileClass = FileClass::AllFiles; }
void AllFilesByContent(ScanOptions& o) {
  o.fileClass = FileClass::AllFiles;
  o.mode = ScanMode::Content;
}

// Only the last root is compared, so the files of one root must be listed next to each other.
std::vector<ScanRoot> RootsOf(const FileTree& tree, const ScanCase& c) {
  std::vector<ScanRoot> roots;
  for (const FileSpec& file : c.files) {
    const std::string top = file.path.substr(0, file.path.find('/'));
    const std::string path = tree.Path(top);
    if (!roots.empty() && roots.back().path == path) continue;
    const bool filesOnly = std::find(c.filesOnlyRoots.begin(), c.filesOnlyRoots.end(), top) !=
                            c.filesOnlyRoots.end();
    roots.push_back({path, filesOnly});
  }
  return roots;
}

std::vector<std::string> Summary(const ScanGroups& groups, const std::string& root) {
  std::vector<std::string> lines;
  for (const TSearchStat& g : groups.nameGroups)
    lines.push_back(g.name + ":" + std::to_string(g.count()));
  for (const TSearchStatBye& g : groups.contentGroups)
    lines.push_back((g.folder + g.name).substr(root.size()) + ":" + std::to_string(g.count()));
  return lines;
}

TEST(DuplicateScan, GroupsFilesAsTheRulesSay) {
  const auto [crcA, crcB] = CrcCollision();
  // head is 100 KiB of 'h' and mib is 1 MiB of 'm'.
  const std::string head(100 * 1024, 'h');
  const std::string mib(1 << 20, 'm');
  // Each case lists its groups in the order they were created, and a case with no options function
  // runs with the default ScanOptions.
  const ScanCase cases[] = {
      {"names compare case-sensitively",
       {{"r0/a.txt", "1"}, {"r1/A.TXT", "1"}}, AllFilesByName, {"a.txt:1", "A.TXT:1"}},
      {"same size: a file unlike member 0 is dropped, not grouped anew",
       {{"r0/x.doc", std::string(100, 'a')}, {"r1/x.doc", std::string(200, 'a')},
        {"r2/x.doc", std::string(200, 'a')}},
       [](ScanOptions& o) { o.sameSize = true; o.fileClass = FileClass::Documents; },
       {"x.doc:1"}},
      {"same date: a file unlike member 0 is dropped",
       {{"r0/y.txt", "1", 1}, {"r1/y.txt", "2", 1}, {"r2/y.txt", "1", 2}},
       [](ScanOptions& o) { o.sameDate = true; o.fileClass = FileClass::AllFiles; },
       {"y.txt:2"}},
      {"names without a dot are never candidates",
       {{"r0/README", "1"}, {"r1/README", "1"}}, AllFilesByName, {}},
      {"file class by lower-cased extension",
       {{"r0/a.MP4", "1"}, {"r1/a.MP4", "1"}, {"r2/b.txt", "1"}, {"r3/b.txt", "1"}}, {},
       {"a.MP4:2"}},
      {"system files are protected",
       {{"r0/k.dll", "1"}, {"r1/k.dll", "1"}}, AllFilesByName, {}},
      {"system files when the protection is off",
       {{"r0/k.dll", "1"}, {"r1/k.dll", "1"}},
       [](ScanOptions& o) { o.fileClass = FileClass::AllFiles; o.protectSystemFiles = false; },
       {"k.dll:2"}},
      {"size limit: 1048575 bytes skipped, 1048576 scanned",
       {{"r0/s.avi", "", 0, 1048575}, {"r1/s.avi", "", 0, 1048576}, {"r2/s.avi", "", 0, 1048576}},
       [](ScanOptions& o) { o.sizeLimit = true; }, {"s.avi:2"}},
      {"sizes beyond 2 and 4 GiB are judged whole",
       {{"r0/big.avi", "", 0, 3 * kGiB}, {"r1/big.avi", "", 0, 3 * kGiB},
        {"r2/big.avi", "", 0, 7 * kGiB}},
       [](ScanOptions& o) { o.sizeLimit = true; o.sameSize = true; }, {"big.avi:2"}},
      {"skip zero-size files",
       {{"r0/e.avi", ""}, {"r1/e.avi", ""}}, [](ScanOptions& o) { o.skipZero = true; }, {}},
      {"a files-only root leaves its subfolders out",
       {{"r0/f.txt", "1"}, {"r0/sub/f.txt", "1"}, {"r1/f.txt", "1"}}, AllFilesByName,
       {"f.txt:2"}, {"r0"}},
      {"zero-size class: every empty file with a dot in one group",
       {{"r0/a.txt", ""}, {"r1/b.avi", ""}, {"r2/c", ""}, {"r3/d.doc", "x"}},
       ChooseZeroSizeClass, {"r0/a.txt:2"}},
      {"content: equal size, different bytes",
       {{"r0/a.bin", "abc"}, {"r1/b.bin", "abd"}, {"r2/c.bin", "abc"}}, AllFilesByContent,
       {"r0/a.bin:2", "r1/b.bin:1"}},
      {"content: same date drops a file unlike the group's first",
       {{"r0/a.bin", "abc", 1}, {"r1/b.bin", "abc", 2}, {"r2/c.bin", "abc", 1}},
       [](ScanOptions& o) { AllFilesByContent(o); o.sameDate = true; }, {"r0/a.bin:2"}},
      {"content: equal CRC-32 but different bytes are no duplicates",
       {{"r0/p.bin", crcA}, {"r1/q.bin", crcB}}, AllFilesByContent,
       {"r0/p.bin:1", "r1/q.bin:1"}},
      {"content: large files with equal heads are told apart by their tails",
       {{"r0/l1.bin", head + "A"}, {"r1/l2.bin", head + "B"}, {"r2/l3.bin", head + "B"},
        {"r3/l4.bin", head + "A"}},
       AllFilesByContent, {"r0/l1.bin:2", "r1/l2.bin:2"}},
      {"content: files equal in their first MiB differ after it",
       {{"r0/m1.bin", mib + "A"}, {"r1/m2.bin", mib + "B"}, {"r2/m3.bin", mib + mib + "A"},
        {"r3/m4.bin", mib + mib + "B"}},
       AllFilesByContent, {"r0/m1.bin:1", "r1/m2.bin:1", "r2/m3.bin:1", "r3/m4.bin:1"}},
      {"content: equal heads and tails, different middles",
       {{"r0/t1.bin", head + "X" + head}, {"r1/t2.bin", head + "Y" + head},
        {"r2/t3.bin", head + "X" + head}},
       AllFilesByContent, {"r0/t1.bin:2", "r1/t2.bin:1"}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.title);
    FileTree tree;
    for (const FileSpec& file : c.files) {
      // A sparse size makes a file of that length without data; otherwise the content is written.
      if (file.sparseSize >= 0)
        ASSERT_FALSE(tree.Sized(file.path, file.sparseSize).empty());
      else
        tree.Write(file.path, file.content);
      // Every file gets a modification time, 1000000000 unless the case sets one.
      tree.SetModified(file.path, file.modified);
    }
    ScanOptions options;
    if (c.options) c.options(options);
    DuplicateScan scan(options);
    scan.Run(RootsOf(tree, c));
    EXPECT_EQ(Summary(scan.groups(), tree.root()), c.groups);
  }
}

// However a name is reached again (an overlapping root, the same root
// twice, a link to a root, a files-only root walked again whole), it is
// listed once, so no file is ever a duplicate of itself.
TEST(DuplicateScan, EveryNameIsListedOnceHoweverOftenItIsReached) {
  struct Case {
    const char* title;
    std::vector<std::pair<const char*, bool>> roots;  // relative path, files only
  };
  const Case cases[] = {
      {"a root and its subfolder", {{"r", false}, {"r/s", false}}},
      {"the subfolder first, then its root", {{"r/s", false}, {"r", false}}},
      {"the same root twice, once spelt differently", {{"r", false}, {"r/./s/../", false}}},
      {"a root and a symbolic link to it", {{"r", false}, {"link", false}}},
      {"a folder's own files, then the whole folder", {{"r/s", true}, {"r", false}, {"r/s", true}}},
  };
  for (const ScanMode mode : {ScanMode::Name, ScanMode::Content}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.title);
      FileTree tree;
      tree.Write("r/s/o.avi", "x");
      // The link is relative and points at r.
      ASSERT_EQ(::symlink("r", tree.Path("link").c_str()), 0);
      std::vector<ScanRoot> roots;
      for (const auto& [path, filesOnly] : c.roots) roots.push_back({tree.Path(path), filesOnly});
      ScanOptions options;
      options.mode = mode;
      DuplicateScan scan(options);
      scan.Run(roots);
      EXPECT_EQ(Summary(scan.groups(), tree.root()),
                std::vector<std::string>{mode == ScanMode::Name ? "o.avi:1" : "r/s/o.avi:1"});
    }
  }
}

TEST(DuplicateScan, NamesOfOneFilesDataJoinOneGroupWithTheirIdentity) {
  FileTree tree;
  tree.Write("r0/h.avi", "precious");
  tree.Folder("r1");
  // Two names of one file's data.
  ASSERT_EQ(::link(tree.Path("r0/h.avi").c_str(), tree.Path("r1/h.avi").c_str()), 0);
  ScanOptions options;
  AllFilesByContent(options);
  DuplicateScan scan(options);
  scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}});
  ASSERT_EQ(Summary(scan.groups(), tree.root()), std::vector<std::string>{"r0/h.avi:2"});
  const auto& members = scan.groups().contentGroups[0].members;
  // Both names carry the same known identity, so later steps can tell they share data.
  EXPECT_TRUE(members[0].identity.Known());
  EXPECT_EQ(members[0].identity, members[1].identity);
}

// "Same date" is a calendar time, which ends at the millisecond.
TEST(DuplicateScan, SameDateComparesToTheMillisecond) {
  struct Case {
    int64_t aNs;
    int64_t bNs;
    bool grouped;
  };
  constexpr int64_t kSecond = 1000000000;
  // 500 ns apart lies within one millisecond and is grouped. 999999 and 1000000 ns fall in
  // milliseconds 1000 and 1001 and are not grouped, so the time is cut off at the millisecond, not
  // rounded. 2 ms apart is not grouped.
  const Case cases[] = {{kSecond, kSecond + 500, true},
                        {kSecond + 999999, kSecond + 1000000, false},
                        {kSecond, kSecond + 2000000, false}};
  for (const ScanMode mode : {ScanMode::Name, ScanMode::Content}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.bNs - c.aNs) + " ns apart");
      FileTree tree;
      tree.Write("r0/d.txt", "1");
      tree.Write("r1/d.txt", "1");
      tree.SetModifiedNs("r0/d.txt", c.aNs);
      tree.SetModifiedNs("r1/d.txt", c.bNs);
      ScanOptions options;
      options.mode = mode;
      options.fileClass = FileClass::AllFiles;
      options.sameDate = true;
      DuplicateScan scan(options);
      scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}});
      // at(0) throws if no group was formed.
      const size_t count = mode == ScanMode::Name ? scan.groups().nameGroups.at(0).members.size()
                                                   : scan.groups().contentGroups.at(0).members.size();
      EXPECT_EQ(count, c.grouped ? 2u : 1u);
    }
  }
}

TEST(DuplicateScan, LiveCountersCountGroupsOfTwoOrMore) {
  FileTree tree;
  for (const char* path : {"r0/a.txt", "r1/a.txt", "r2/a.txt", "r3/b.txt", "r4/b.txt", "r5/c.txt"})
    tree.Write(path, "1");
  ScanOptions options;
  AllFilesByName(options);
  DuplicateScan scan(options);
  // ScanDirectory is called once per root. a.txt in three roots and b.txt in two give 2 groups of
  // 5 files, while the single c.txt is not counted.
  for (int i = 0; i <= 5; ++i) scan.ScanDirectory(tree.Path("r" + std::to_string(i)), false);
  EXPECT_EQ(scan.counters().duplicateGroups, 2);
  EXPECT_EQ(scan.counters().filesInDuplicateGroups, 5);
}

TEST(DuplicateScan, SymbolicLinksAreNeverFollowed) {
  FileTree tree;
  tree.Write("r0/x.txt", "same");
  ASSERT_EQ(::symlink("x.txt", tree.Path("r0/link.txt").c_str()), 0);
  ASSERT_EQ(::symlink("..", tree.Path("r0/loop").c_str()), 0);
  // A link to a file, a link to the parent (a loop) and a link out of the tree: none is followed,
  // so x.txt stays alone.
  ASSERT_EQ(::symlink("/etc", tree.Path("r0/etc").c_str()), 0);
  ScanOptions options;
  AllFilesByContent(options);
  DuplicateScan scan(options);
  scan.Run({{tree.Path("r0"), false}});
  EXPECT_EQ(Summary(scan.groups(), tree.root()), std::vector<std::string>{"r0/x.txt:1"});
}

TEST(DuplicateScan, NamesThatAreNotUtf8KeepTheirBytes) {
  FileTree tree;
  const std::string name = "\xff\xfe-bad.txt";
  tree.Write("r0/" + name, "1");
  tree.Write("r1/" + name, "1");
  ScanOptions options;
  AllFilesByName(options);
  DuplicateScan scan(options);
  scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}});
  ASSERT_EQ(scan.groups().nameGroups.size(), 1u);
  EXPECT_EQ(scan.groups().nameGroups[0].name, name);
  EXPECT_EQ(scan.groups().nameGroups[0].count(), 2);
}

TEST(DuplicateScan, FilesThatCannotBeReadAreLeftOutOfContentComparison) {
  FileTree tree;
  // Opening a FIFO for reading can block, so the scan must not hang on it.
  ASSERT_EQ(::mkfifo(tree.Path("pipe.bin").c_str(), 0644), 0);
  struct Case {
    const char* title;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"two missing files of equal size", "gone1.bin", "gone2.bin"},
      {"a pipe in a group's place never blocks", "pipe.bin", "gone2.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScanOptions options;
    AllFilesByContent(options);
    DuplicateScan scan(options);
    // Both files claim 10 bytes, but neither can be read, so the second must not join the first
    // file's group.
    scan.AddGroup(tree.root(), FoundFile{c.first, 10, 0, 0, {}});
    EXPECT_NE(scan.MatchFile(tree.root(), FoundFile{c.second, 10, 0, 0, {}}),
              DuplicateScan::MatchResult::Joined);
    EXPECT_EQ(scan.groups().contentGroups[0].count(), 1);
  }
}

TEST(DuplicateScan, UnreadableFolderYieldsNothingAndTheWalkGoesOn) {
  tollimar::test::ObeyFilePermissions obey;  // the scan runs on this thread
  FileTree tree;
  tree.Write("r0/closed/a.txt", "1");
  tree.Write("r0/open/a.txt", "1");
  tree.Write("r1/a.txt", "1");
  ::chmod(tree.Path("r0/closed").c_str(), 0);
  ScanOptions options;
  AllFilesByName(options);
  DuplicateScan scan(options);
  scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}});
  ::chmod(tree.Path("r0/closed").c_str(), 0755);
  // Only open/a.txt and r1/a.txt are found.
  EXPECT_EQ(Summary(scan.groups(), tree.root()), std::vector<std::string>{"a.txt:2"});
}

TEST(DuplicateScan, FolderThatVanishesDuringTheScan) {
  FileTree tree;
  tree.Write("r0/a.txt", "1");
  tree.Write("r1/sub/a.txt", "1");
  tree.Write("r2/a.txt", "1");
  ScanOptions options;
  AllFilesByName(options);
  DuplicateScan scan(options);
  const std::string doomed = tree.Path("r1/sub");
  // Every progress report tries to remove r1/sub; once it is gone, the later calls simply fail.
  scan.SetProgress(
      [&](const ScanProgress&) {
        ::unlink((doomed + "/a.txt").c_str());
        ::rmdir(doomed.c_str());
      },
      std::chrono::milliseconds(0));
  scan.Run({{tree.Path("r0"), false}, {tree.Path("r1"), false}, {tree.Path("r2"), false}});
  // r1/sub/a.txt is never found, so only the copies in r0 and r2 are grouped.
  EXPECT_EQ(Summary(scan.groups(), tree.root()), std::vector<std::string>{"a.txt:2"});
}

TEST(DuplicateScan, ProtectedSystemFolders) {
  struct Case {
    const char* path;
    bool isProtected;
  };
  // A trailing slash still matches. Subfolders such as /usr/local are not protected, and /etcetera
  // shows that a match must end at a path component.
  const Case cases[] = {{"/proc", true},   {"/usr/", true},  {"/var/lib", true},
                        {"/var", false},   {"/usr/local", false}, {"/home", false},
                        {"/", false},      {"/etcetera", false}};
  for (const Case& c : cases) EXPECT_EQ(IsProtectedSystemFolder(c.path), c.isProtected) << c.path;

  // A checked root that is a system folder is skipped while protected.
  for (const bool protect : {true, false}) {
    ScanOptions options;
    AllFilesByName(options);
    options.protectSystem = protect;
    DuplicateScan scan(options);
    // /etc/ is scanned for its own files only; without protection they produce at least one name
    // group.
    scan.Run({{"/etc/", true}});
    EXPECT_EQ(scan.groups().nameGroups.empty(), protect);
  }
}

TEST(FileChecksum, StandardCrc32OfTheWholeFile) {
  FileTree tree;
  struct Case {
    const char* name;
    std::string content;
    uint32_t crc;
  };
  const Case cases[] = {{"check.txt", "123456789", 0xCBF43926u},
                        {"empty.txt", "", 0u},
                        {"big.bin", std::string(3 << 20, 'a') + "z", 0u}};
  for (const Case& c : cases) {
    const std::string path = tree.Write(c.name, c.content);
    const uint32_t expected =
        c.crc ? c.crc
              : static_cast<uint32_t>(crc32_z(0, reinterpret_cast<const Bytef*>(c.content.data()),
                                              c.content.size()));
    EXPECT_EQ(FileChecksum(path), expected) << c.name;
  }
  // A file that cannot be opened gives 0.
  EXPECT_EQ(FileChecksum(tree.Path("missing.txt")), 0u);
}

TEST(NormalizeFolderPath, CollapsesDoubleSlashesOnceAndEndsInSlash) {
  EXPECT_EQ(NormalizeFolderPath("/a//b"), "/a/b/");
  // Only one pair of slashes is collapsed, so three slashes leave two.
  EXPECT_EQ(NormalizeFolderPath("/a///b/"), "/a//b/");
  EXPECT_EQ(NormalizeFolderPath("/a/"), "/a/");
}

}  // namespace
}  // namespace tollimar::cleaning
