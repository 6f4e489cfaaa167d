#pragma once
// Engine-wide services looked up by type (audio backend, advertising service, renderer, ...).
#include <memory>
#include <unordered_map>

#include "platform/core/TypeKey.h"

namespace pa {

class Services {
 public:
  template <class T>
  void set(std::shared_ptr<T> service) {
    map_[typeKey<T>()] = std::static_pointer_cast<void>(std::move(service));
  }
  template <class T>
  T* get() const {
    auto it = map_.find(typeKey<T>());
    return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void reset() {
    map_.erase(typeKey<T>());
  }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> map_;
};

}  // namespace pa
