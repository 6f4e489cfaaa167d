#pragma once
// Object factories by name ("slizg"): the game registers them, Scene::instantiate builds them.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace pa {

class GameObject;

class Prefabs {
 public:
  using Factory = std::function<void(GameObject& root)>;
  void add(std::string name, Factory factory) { map_[std::move(name)] = std::move(factory); }
  const Factory* find(std::string_view name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Factory, std::less<>> map_;
};

}  // namespace pa
