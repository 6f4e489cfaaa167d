#pragma once
// Engine-wide services looked up by type (audio backend, advertising service, renderer, ...).
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace pa {

class Services {
 public:
  template <class T>
  void set(std::shared_ptr<T> service) {
    map_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
  }
  template <class T>
  T* get() const {
    auto it = map_.find(std::type_index(typeid(T)));
    return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void reset() {
    map_.erase(std::type_index(typeid(T)));
  }

 private:
  std::unordered_map<std::type_index, std::shared_ptr<void>> map_;
};

}  // namespace pa
