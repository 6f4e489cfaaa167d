/*
 * Turns extensionless resource paths into files on disk and keeps what was loaded per scene. A
 * request goes through a per-type map first; on a miss the path is checked, searched for in the
 * folders added to the engine and then the built-in one, and the file found is handed to that
 * type's loader. Failures end as a null pointer that is stored like a success, so a file that
 * appears later is not picked up by the same scene. Sprites are built on top of textures, and
 * object creation is passed straight to the scene.
 */
#include "platform/resources/Resources.h"

#include <filesystem>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/render/ImageIO.h"
#include "platform/resources/FileRead.h"

namespace pa {

namespace fs = std::filesystem;

namespace {

// Order matters: within one folder the earlier extension wins, so x.xml hides x.txt.
const std::vector<std::string> kTextExt{".xml", ".txt", ".json"};
const std::vector<std::string> kImageExt{".png", ".jpg"};
const std::vector<std::string> kSoundExt{".wav", ".ogg"};
const std::vector<std::string> kXmlExt{".xml"};
// Team files and the like are a few kilobytes.
constexpr std::size_t kMaxTextBytes = 16 * 1024 * 1024;

}  // namespace

std::string assetDirectory() {
  // Worked out once: where the executable sits does not change while it runs.
  static const std::string dir = [] {
    // The error code overloads keep a failed lookup from throwing; it falls through to the
    // compiled-in directory.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      const fs::path installed = (exe.parent_path() / PA_INSTALLED_ASSETS).lexically_normal();
      if (fs::is_directory(installed, ec)) return installed.string();
    }
    return std::string(PA_ASSET_DIR);
  }();
  return dir;
}

void addResourceFolder(Engine& engine, std::string folder) {
  auto* f = engine.services().get<ResourceFolders>();
  if (!f) {
    engine.services().set<ResourceFolders>(std::make_shared<ResourceFolders>());
    // Fetched again so that the pointer is the registered service's own.
    f = engine.services().get<ResourceFolders>();
  }
  f->folders.push_back(std::move(folder));
}

Resources::Resources(Scene& scene) : scene_(scene) {}

Resources& resources(Scene& scene) {
  return scene.system<Resources>();
}

// Refuses whatever could leave a root once joined to it: absolute paths, backslashes, colons,
// embedded zero bytes and dot parts.
bool Resources::acceptable(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find(':') != std::string_view::npos || path.find('\0') != std::string_view::npos) {
    return false;
  }
  std::size_t at = 0;
  // The bound is inclusive so a trailing slash is caught: for "Teams/" the second round starts at
  // 6, the size, and finds an empty part. "a/b" ends normally with `at` at 4.
  while (at <= path.size()) {
    const std::size_t end = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return false;
    at = end + 1;
  }
  return true;
}

// Folders are the outer loop, so a match with any extension in an earlier folder beats the
// preferred extension in a later one.
std::string Resources::locate(std::string_view path, const std::vector<std::string>& extensions) const {
  if (!acceptable(path)) return {};
  std::vector<std::string> roots;
  if (const auto* f = scene_.engine().services().get<ResourceFolders>()) roots = f->folders;
  roots.emplace_back(assetDirectory());
  std::error_code ec;
  for (const std::string& root : roots) {
    for (const std::string& ext : extensions) {
      std::string file = root + "/" + std::string(path) + ext;
      if (std::filesystem::is_regular_file(file, ec)) return file;
    }
  }
  return {};
}

void Resources::missing(std::string_view path, const std::string& why) {
  scene_.engine().log().debugOnce("missing resource: " + std::string(path) + (why.empty() ? "" : " (" + why + ")"));
}

// `load` gets the file name and an error string and returns null on failure; it runs at most once
// per stored path.
template <class T, class Load>
std::shared_ptr<T> Resources::cached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                                     std::string_view path, const std::vector<std::string>& extensions, Load&& load) {
  // std::less<> lets the map be searched by string_view without building a string.
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<T> value;
  const std::string file = locate(path, extensions);
  if (file.empty()) {
    missing(path);
  } else {
    std::string error;
    value = load(file, error);
    if (!value) missing(path, error);
  }
  // A miss is remembered too: the scene asks the disk once per path.
  cache.emplace(std::string(path), value);
  return value;
}

std::shared_ptr<const std::string> Resources::text(std::string_view path) {
  return cached(texts_, path, kTextExt, [](const std::string& file, std::string& error) {
    auto text = std::make_shared<std::string>();
    if (!readRegularFile(file, kMaxTextBytes, *text, error)) return std::shared_ptr<const std::string>();
    dropByteOrderMark(*text);
    return std::shared_ptr<const std::string>(std::move(text));
  });
}

std::shared_ptr<Texture> Resources::texture(std::string_view path) {
  // With no picture drawn nothing reads the pixels: a picture's size will do.
  const bool drawn = scene_.engine().picturesDrawn();
  // The choice is made on the first load of a path and stays with the cached texture.
  return cached(textures_, path, kImageExt, [drawn](const std::string& file, std::string& error) {
    return drawn ? loadImage(file, error) : loadImageSize(file, error);
  });
}

// Has its own map handling because it starts from a texture, not a file; texture() has already
// logged a miss.
std::shared_ptr<Sprite> Resources::sprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  std::shared_ptr<Sprite> s;
  if (auto tex = texture(path)) {
    s = std::make_shared<Sprite>();
    const auto slash = path.find_last_of('/');
    // For "Shields/Italy" the slash is at 7, so the name starts at 8. The rect stays zero, which
    // means the whole texture.
    s->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    s->texture = std::move(tex);
  }
  sprites_.emplace(std::string(path), s);
  return s;
}

std::shared_ptr<AudioClip> Resources::audioClip(std::string_view path) {
  Engine& engine = scene_.engine();
  return cached(sounds_, path, kSoundExt, [&engine](const std::string& file, std::string& error) {
    auto clip = AudioClip::load(file, error);
    // Reached on the first load only, since later requests return from the cache.
    if (clip) audioBackend(engine).prepare(*clip);
    return clip;
  });
}

std::shared_ptr<const ClipLibrary> Resources::clips(std::string_view path) {
  return cached(clips_, path, kXmlExt, [](const std::string& file, std::string& error) {
    auto lib = std::make_shared<ClipLibrary>();
    // A library left half filled by a failed load is dropped here and never reaches the cache.
    if (!loadClipLibrary(file, *lib, error)) return std::shared_ptr<const ClipLibrary>();
    return std::shared_ptr<const ClipLibrary>(std::move(lib));
  });
}

std::shared_ptr<const RigDefinition> Resources::rig(std::string_view path) {
  return cached(rigs_, path, kXmlExt, [](const std::string& file, std::string& error) {
    auto rig = std::make_shared<RigDefinition>();
    if (!loadRigDefinition(file, *rig, error)) return std::shared_ptr<const RigDefinition>();
    return std::shared_ptr<const RigDefinition>(std::move(rig));
  });
}

GameObject* Resources::instantiate(std::string_view name, const vec3& position, const quat& rotation,
                                   GameObject* parent) {
  return scene_.instantiate(name, position, rotation, parent);
}

}  // namespace pa
