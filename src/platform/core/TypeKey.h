#pragma once
// One address per type: a key for lookups by type that costs no hashing of type names.

namespace pa {

namespace detail {
template <class T>
inline const char typeKeyTag = 0;
}  // namespace detail

template <class T>
const void* typeKey() {
  return &detail::typeKeyTag<T>;
}

}  // namespace pa
