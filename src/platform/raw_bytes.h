#pragma once
// Byte buffers that are written before they are read (the code buffer, the
// read buffer) grow without being zero-filled first: filling 64 KB that the
// compile then overwrites costs time and touches memory a small compile
// never uses.
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace orc {

// An allocator whose default construction leaves a trivial value as it is.
template <class T>
struct NoFillAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = NoFillAllocator<U>;
  };
  NoFillAllocator() = default;
  template <class U>
  NoFillAllocator(const NoFillAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;  // default-initialised: no value written
  }
  template <class U, class... Arguments>
  void construct(U* at, Arguments&&... arguments) {
    ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
  }
};

using RawBytes = std::vector<uint8_t, NoFillAllocator<uint8_t>>;

}  // namespace orc
