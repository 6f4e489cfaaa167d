/*
 * Runs resource lookups against a throwaway override folder and a real engine, then feeds altered
 * PNG bytes straight to the image loaders. The engine tests add the folder, load an empty scene
 * and ask that scene for its resources, because cached items live only as long as the scene.
 * Between them they cover lookup without an extension, sharing of cached objects, reading a
 * picture's size apart from its pixels, and the refusal of missing, oversized or escaping
 * requests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageIO.h"
#include "platform/resources/Resources.h"

namespace pa {
namespace {

namespace fs = std::filesystem;

// An override folder with a team file, a picture and a text that hides a built-in one.
struct Folder {
  // One folder per test: ctest runs the tests of this file side by side.
  fs::path root = [] {
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that
    // outlives the call.
    std::string tmpl = (fs::path(testing::TempDir()) / "pa_resources_XXXXXX").string();
    return fs::path(mkdtemp(tmpl.data()));
  }();
  // The root folder already exists here, since member initialisers run before the body. The
  // picture is 2 x 3 pixels of 4 bytes, all 200, which later tests compare against. A constructor
  // cannot hold a fatal assertion, hence EXPECT_TRUE.
  Folder() {
    fs::create_directories(root / "Teams");
    fs::create_directories(root / "Textures");
    std::ofstream(root / "Teams" / "Italy.xml") << "<?xml version=\"1.0\"?><team><colors/><players/></team>";
    std::ofstream(root / "Teams" / "Notes.txt") << "plain";
    std::string error;
    EXPECT_TRUE(savePng((root / "Textures" / "player_Italy_texture.png").string(), 2, 3,
                        std::vector<std::uint8_t>(2 * 3 * 4, 200), error))
        << error;
  }
  // Also runs when a failed ASSERT leaves the test early. Tests declare the folder before the
  // engine, so the engine is destroyed first.
  ~Folder() { fs::remove_all(root); }
};

// Counts matching lines, not matches: a line that holds the text twice adds one.
int linesWith(Engine& e, const std::string& text) {
  int n = 0;
  for (const auto& l : e.log().lines()) n += l.find(text) != std::string::npos;
  return n;
}

TEST(ResourcesTest, LoadsByPathWithoutExtensionFromTheOverrideThenTheAssets) {
  Folder folder;
  Engine engine;
  engine.log().setEcho(false);
  addResourceFolder(engine, folder.root.string());
  engine.loadSceneNow([](Scene&) {});
  Resources& res = resources(engine.scene());

  auto team = res.text("Teams/Italy");
  ASSERT_TRUE(team);
  EXPECT_NE(team->find("<colors/>"), std::string::npos);
  // Comparing shared pointers compares addresses, so a second read with equal text would fail
  // here.
  EXPECT_EQ(res.text("Teams/Italy"), team);  // cached
  ASSERT_TRUE(res.text("Teams/Notes"));
  EXPECT_EQ(*res.text("Teams/Notes"), "plain");

  auto tex = res.texture("Textures/player_Italy_texture");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 2);
  EXPECT_EQ(tex->height, 3);
  auto sprite = res.sprite("Textures/player_Italy_texture");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->name, "player_Italy_texture");
  // The sprite must share the cached texture, not load its own copy; its name is the last part of
  // the path.
  EXPECT_EQ(sprite->texture, tex);

  // From the built-in asset folder.
  auto kick = res.audioClip("Sounds/kick");
  ASSERT_TRUE(kick);
  EXPECT_GT(kick->length(), 0.0f);
  ASSERT_TRUE(res.clips("animations/player"));
  EXPECT_TRUE(res.clips("animations/player")->count("shoot2"));
  ASSERT_TRUE(res.rig("rigs/figure"));
  // Zero is a valid bone index, so the result is compared with 0 and not used as a truth value.
  EXPECT_GE(res.rig("rigs/figure")->find("Bip001 Head"), 0);
}

// A run that draws no picture learns a picture's size from its header and reads the pixels
// only when asked; a file that is not a readable PNG header is loaded whole or refused.
TEST(ResourcesTest, WithoutPicturesOnlyTheSizeIsReadUntilThePixelsAreAskedFor) {
  Folder folder;
  const std::string png = (folder.root / "Textures" / "player_Italy_texture.png").string();
  Engine engine;
  engine.log().setEcho(false);
  engine.setPicturesDrawn(false);
  addResourceFolder(engine, folder.root.string());
  engine.loadSceneNow([](Scene&) {});
  auto tex = resources(engine.scene()).texture("Textures/player_Italy_texture");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 2);
  EXPECT_EQ(tex->height, 3);
  EXPECT_TRUE(tex->pixelsPending);
  EXPECT_TRUE(tex->rgba.empty());
  std::string error;
  // Fills the texture object already handed out, so whoever holds the pointer sees the pixels
  // arrive.
  ASSERT_TRUE(fillPixels(*tex, error)) << error;
  EXPECT_FALSE(tex->pixelsPending);
  EXPECT_EQ(tex->rgba, std::vector<std::uint8_t>(2 * 3 * 4, 200));

  struct Case {
    const char* name;
    std::string bytes;  // what the file holds
    bool sizeReads;     // loadImageSize gives a texture
    bool pixelsRead;    // and fillPixels its pixels
  };
  std::string whole;
  {
    std::ifstream in(png, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 40 bytes keep the whole
  // header but no complete pixel data. Width sits in bytes 16 to 19, which the zero-width case
  // overwrites. The GIF case is 36 bytes long, so it cannot be refused merely for being too short.
  const Case cases[] = {
      {"a whole PNG", whole, true, true},
      {"a PNG cut after its header", whole.substr(0, 40), true, false},
      {"a header that is not a PNG's", "GIF89a" + std::string(30, '\0'), false, false},
      {"a PNG of width 0", whole.substr(0, 16) + std::string(4, '\0') + whole.substr(20), false, false},
      {"an empty file", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (folder.root / "probe.png").string();
    std::ofstream(file, std::ios::binary) << c.bytes;
    std::string err;
    auto t = loadImageSize(file, err);
    ASSERT_EQ(t != nullptr, c.sizeReads) << err;
    if (!t) {
      EXPECT_FALSE(err.empty());
      continue;
    }
    EXPECT_EQ(fillPixels(*t, err), c.pixelsRead);
    // The flag drops after a failed fill too, leaving rgba empty: only the return value tells
    // whether the pixels were read.
    EXPECT_FALSE(t->pixelsPending);
    EXPECT_EQ(t->rgba.size(), c.pixelsRead ? std::size_t{2 * 3 * 4} : 0u);
  }
}

// A PNG of a few bytes whose header claims more than 8192 pixels on a side is refused from its
// header, with its size in the reason, before the decoder is asked for the pixels.
TEST(ResourcesTest, APictureClaimingMoreThanTheCapIsRefusedBeforeDecoding) {
  Folder folder;
  std::string whole;
  {
    std::ifstream in(folder.root / "Textures" / "player_Italy_texture.png", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto claiming = [&whole](std::uint32_t w, std::uint32_t h) {
    std::string bytes = whole;
    // PNG stores sizes with the highest byte first: 8193 is 0x2001 and becomes 0, 0, 0x20, 0x01.
    // The header's checksum is left as it was, so the size has to be judged without relying on it.
    for (int i = 0; i < 4; ++i) {
      bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
      bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return bytes;
  };
  struct Case {
    std::uint32_t w, h;
    bool refused;
  };
  // Either side alone is enough to refuse, as 8193 x 3 and 2 x 8193 show, while 8192 itself is
  // still allowed.
  const Case cases[] = {{16384, 100000, true}, {8193, 3, true}, {2, 8193, true}, {8192, 8192, false}, {2, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const std::string file = (folder.root / "claims.png").string();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << claiming(c.w, c.h);
    std::string sized, decoded;
    const auto size = loadImageSize(file, sized);
    const auto picture = loadImage(file, decoded);
    EXPECT_EQ(size == nullptr, c.refused) << sized;
    if (c.refused) {
      EXPECT_EQ(picture, nullptr);
      for (const std::string& why : {sized, decoded}) {
        EXPECT_NE(why.find("larger than 8192 x 8192"), std::string::npos) << why;
        EXPECT_NE(why.find(std::to_string(c.w) + " x " + std::to_string(c.h)), std::string::npos) << why;
      }
    } else {
      // A file this small lacks the pixels for 8192 x 8192, so decoding may fail; it just must not
      // fail because of the cap.
      EXPECT_EQ(decoded.find("larger than"), std::string::npos) << decoded;
    }
  }
}

TEST(ResourcesTest, MissingOrEscapingPathsGiveNothingAndAreLoggedOnce) {
  Folder folder;
  Engine engine;
  engine.log().setEcho(false);
  // The Teams folder itself is the root here, so ../Teams/Italy and ./Italy would lead to a real
  // file. Their refusal therefore comes from the path check and not from a missing file.
  addResourceFolder(engine, (folder.root / "Teams").string());
  engine.loadSceneNow([](Scene&) {});
  Resources& res = resources(engine.scene());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(res.text("Teams/Atlantis"));
  // Three requests leave one line, so a repeated miss does not flood the log.
  EXPECT_EQ(linesWith(engine, "Teams/Atlantis"), 1);
  EXPECT_FALSE(res.texture("Textures/none"));
  EXPECT_FALSE(res.audioClip("Sounds/none"));
  // A team name from the settings store must not reach files outside the asset folders.
  for (const char* path :
       {"../Teams/Italy", "Teams/../../Teams/Italy", "/etc/hostname", "", "Teams//Italy", "./Italy"}) {
    EXPECT_FALSE(Resources::acceptable(path)) << path;
    EXPECT_FALSE(res.text(path)) << path;
  }
  EXPECT_TRUE(res.text("Italy"));  // the same file through the folder given
}

TEST(ResourcesTest, CacheGoesWithTheSceneAndPrefabsComeFromTheGameFactories) {
  Folder folder;
  Engine engine;
  engine.log().setEcho(false);
  addResourceFolder(engine, folder.root.string());
  engine.prefabs().add("slizg", [](GameObject& root) { root.setTag("Skid"); });
  engine.loadSceneNow([](Scene&) {});
  std::weak_ptr<const std::string> team = resources(engine.scene()).text("Teams/Italy");
  // The shared pointer returned by text() is gone by now, so only the cache can be keeping the
  // string alive.
  ASSERT_FALSE(team.expired());
  GameObject* mark = resources(engine.scene()).instantiate("slizg", {1.0f, 0.0f, 2.0f});
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->tag(), "Skid");
  EXPECT_EQ(mark->transform().position(), vec3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(resources(engine.scene()).instantiate("nothing", vec3(0.0f)), nullptr);
  EXPECT_EQ(linesWith(engine, "nothing"), 1);
  // Replacing the scene ends its cache and its objects: mark must not be used after this.
  engine.loadSceneNow([](Scene&) {});
  EXPECT_TRUE(team.expired());
}

}  // namespace
}  // namespace pa
