#pragma once
// Engine-wide services looked up by type (audio backend, advertising service, renderer, ...).
// There are a handful, asked for many times a frame: a short list compared by type key.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/TypeKey.h"

namespace pa {

class Services {
 public:
  template <class T>
  void set(std::shared_ptr<T> service) {
    std::shared_ptr<void> value = std::static_pointer_cast<void>(std::move(service));
    if (Entry* e = find(typeKey<T>())) {
      e->second = std::move(value);
    } else {
      entries_.emplace_back(typeKey<T>(), std::move(value));
    }
  }
  template <class T>
  T* get() const {
    const Entry* e = find(typeKey<T>());
    return e ? static_cast<T*>(e->second.get()) : nullptr;
  }
  // The service itself, to be kept (a wrapper that stands in for it keeps the one it wraps).
  template <class T>
  std::shared_ptr<T> share() const {
    const Entry* e = find(typeKey<T>());
    return e ? std::static_pointer_cast<T>(e->second) : nullptr;
  }
  template <class T>
  void reset() {
    std::erase_if(entries_, [](const Entry& e) { return e.first == typeKey<T>(); });
  }

 private:
  using Entry = std::pair<const void*, std::shared_ptr<void>>;
  template <class List>
  static auto* locate(List& list, const void* key) {
    auto it = std::find_if(list.begin(), list.end(), [key](const Entry& e) { return e.first == key; });
    return it == list.end() ? nullptr : &*it;
  }
  Entry* find(const void* key) { return locate(entries_, key); }
  const Entry* find(const void* key) const { return locate(entries_, key); }
  std::vector<Entry> entries_;
};

}  // namespace pa
