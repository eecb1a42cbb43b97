// A counted reference to a host object, for code on the host side that keeps
// plugin objects in properties: copies retain, destruction releases, and an
// empty Ref stands for nil.
#pragma once

#include <utility>

#include "plugin/plugin.h"

namespace plugin {

class Ref {
 public:
  Ref() = default;
  // Takes over a reference the caller already holds (NewObject, an object a
  // registered method returned).
  static Ref Adopt(Object* o) {
    Ref r;
    r.o_ = o;
    return r;
  }
  // Takes a reference of its own.
  static Ref Share(Object* o) {
    Retain(o);
    return Adopt(o);
  }

  Ref(const Ref& other) : o_(other.o_) { Retain(o_); }
  Ref(Ref&& other) noexcept : o_(std::exchange(other.o_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(o_, other.o_);
    return *this;
  }
  ~Ref() { Release(o_); }

  Object* get() const { return o_; }
  explicit operator bool() const { return o_ != nullptr; }
  void reset() { Ref().swap(*this); }
  void swap(Ref& other) noexcept { std::swap(o_, other.o_); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.o_ == b.o_; }

 private:
  Object* o_ = nullptr;
};

}  // namespace plugin
