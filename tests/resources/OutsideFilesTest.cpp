/*
 * Feeds the loaders input they must turn down and checks that they refuse with a reason instead of
 * hanging, filling memory or overflowing the stack. A table reduces the readers to a plain yes or
 * no, so that one loop can try them all against paths that are no regular file. The other tests
 * pin the exact byte cap of readRegularFile and the depth, count and number checks of the rig
 * parser, which gets its XML straight from memory.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioClip.h"
#include "platform/input/Bindings.h"
#include "platform/input/InputScript.h"
#include "platform/render/ImageIO.h"
#include "platform/resources/FileRead.h"
#include "scenes/KeyScheme.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

struct TempDir : test::TempDir {
  TempDir() : test::TempDir("pa-outside") {}
};

// Every reader of a file from outside, as "did it refuse the file".
struct Reader {
  const char* name;
  // Apart from bindings, true needs both a failed load and a non-empty reason, so a silent failure
  // counts as not refusing.
  std::function<bool(const std::string& path)> refuses;
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> all{
      {"input script",
       [](const std::string& p) {
         std::string e;
         return !loadInputScript(p, e) && !e.empty();
       }},
      {"bindings",
       [](const std::string& p) {
         std::vector<std::string> errors;
         loadBindings(p, gameKeyScheme(), errors);
         // Bindings are judged by the error list alone: exactly one entry, so neither silence nor
         // a pile of errors passes.
         return errors.size() == 1;
       }},
      {"rig",
       [](const std::string& p) {
         RigDefinition r;
         std::string e;
         return !loadRigDefinition(p, r, e) && !e.empty();
       }},
      {"clips",
       [](const std::string& p) {
         ClipLibrary c;
         std::string e;
         return !loadClipLibrary(p, c, e) && !e.empty();
       }},
      {"sound",
       [](const std::string& p) {
         std::string e;
         return !AudioClip::load(p, e) && !e.empty();
       }},
      {"picture",
       [](const std::string& p) {
         std::string e;
         return !loadImage(p, e) && !e.empty();
       }},
      {"picture size",
       [](const std::string& p) {
         std::string e;
         return !loadImageSize(p, e) && !e.empty();
       }},
  };
  return all;
}

// A FIFO with no writer, a link to an endless device and a folder: each reader refuses at
// once, where an unguarded read would wait for a writer or read until memory runs out.
TEST(OutsideFilesTest, EveryReaderRefusesWhatIsNoRegularFile) {
  struct Thing {
    const char* what;
    // Has to return void, because ASSERT_EQ leaves its enclosing function with a plain return.
    std::function<void(const fs::path&)> make;
  };
  const Thing things[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Thing& t : things) {
    for (const Reader& r : readers()) {
      // A new folder for each of the 21 pairs: mkfifo and create_symlink fail when the path is
      // already taken.
      TempDir dir;
      const fs::path p = dir.path / "input";
      t.make(p);
      EXPECT_TRUE(r.refuses(p.string())) << r.name << " read a " << t.what;
    }
  }
}

TEST(OutsideFilesTest, ReadsStopAtTheirCap) {
  TempDir dir;
  const fs::path p = dir.path / "big";
  { std::ofstream(p) << "0 down w\n"; }
  std::string text, error;
  // The text is 9 bytes with its newline, so the cap is inclusive: 9 passes and 8 fails.
  EXPECT_TRUE(readRegularFile(p.string(), 9, text, error)) << error;
  EXPECT_EQ(text, "0 down w\n");
  EXPECT_FALSE(readRegularFile(p.string(), 8, text, error));
  EXPECT_NE(error.find("larger than 8 bytes"), std::string::npos) << error;
  // A sparse file past the script cap is refused by its size, without reading it.
  fs::resize_file(p, kMaxInputScriptBytes + 1);
  EXPECT_FALSE(loadInputScript(p.string(), error));
  EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

// One chain in which depth equals the bone count: depth 2 gives b0 holding b1.
std::string nestedBones(int depth) {
  std::string xml = "<rig name='deep'>";
  for (int i = 0; i < depth; ++i) xml += "<bone name='b" + std::to_string(i) + "'>";
  for (int i = 0; i < depth; ++i) xml += "</bone>";
  return xml + "</rig>";
}

TEST(OutsideFilesTest, RigNestingIsBoundedAndReadWithoutRecursion) {
  RigDefinition rig;
  std::string error;
  // 20,000 deep once overflowed the stack of a recursive reader.
  EXPECT_FALSE(parseRigDefinition(nestedBones(20000), rig, error));
  // The wording proves that the depth limit refused it, not some other parse error.
  EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
  ASSERT_TRUE(parseRigDefinition(nestedBones(kMaxRigDepth), rig, error)) << error;
  ASSERT_EQ(rig.bones.size(), static_cast<std::size_t>(kMaxRigDepth));
  // In a chain bone i has parent i - 1, so the last one, at kMaxRigDepth - 1, points to
  // kMaxRigDepth - 2.
  EXPECT_EQ(rig.bones.back().parent, kMaxRigDepth - 2);
  EXPECT_FALSE(parseRigDefinition(nestedBones(kMaxRigDepth + 1), rig, error));

  // Parents come before children, and siblings keep the file's order.
  ASSERT_TRUE(
      parseRigDefinition("<rig><bone name='hip'><bone name='l'><bone name='lf'/></bone><bone name='r'/></bone>"
                         "<bone name='head'/></rig>",
                         rig, error))
      << error;
  std::vector<std::string> names;
  std::vector<int> parents;
  for (const auto& b : rig.bones) {
    names.push_back(b.name);
    parents.push_back(b.parent);
  }
  // Depth first: lf (2) comes before its uncle r (3), and -1 marks a root. The exact match also
  // shows that no bones of the earlier parses remain in the reused rig.
  EXPECT_EQ(names, (std::vector<std::string>{"hip", "l", "lf", "r", "head"}));
  EXPECT_EQ(parents, (std::vector<int>{-1, 0, 1, 0, -1}));

  std::string wide = "<rig>";
  // The <= makes one bone too many, and they lie side by side so that the depth limit cannot be
  // what refuses them.
  for (std::size_t i = 0; i <= kMaxRigBones; ++i) wide += "<bone name='w" + std::to_string(i) + "'/>";
  EXPECT_FALSE(parseRigDefinition(wide + "</rig>", rig, error));
  EXPECT_NE(error.find("more than"), std::string::npos) << error;
  // A NaN position would spread into whatever is computed from it, so it has to stop at the
  // parser.
  EXPECT_FALSE(parseRigDefinition("<rig><bone name='a' pos='1 nan 2'/></rig>", rig, error));
}

}  // namespace
}  // namespace pa
