// Registration of the library's host interface and what the wrappers share.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "plugin/plugin.h"

class Gamma;

// The whole host interface, in registration order.
void RegisterLumtra();

// The structures XYZColor and RGBColor, then the class Lumtra.
void PluginEntryGamma();
// The "Utility" global methods.
void PluginEntryUtility();
// The solver classes, each a subclass of Lumtra (PluginEntrySolvers.cpp).
void PluginEntryCalG();
void PluginEntryCalGB();
void PluginEntryCalRGB();
void PluginEntryCalKVD();

// The registered class Lumtra (nullptr before PluginEntryGamma).
const plugin::ClassInfo* LumtraClass();
// The native calibration object behind a host object of Lumtra or a subclass.
Gamma* GammaOf(plugin::Object* o);

// Destroys a native calibration object through its virtual destructor.
void DestroyNative(void* gamma);

// Constructor and destructor of a solver class (a subclass of Lumtra whose
// native class derives from Gamma): the native object lives in both the
// class's own slot and the Lumtra slot, and is destroyed exactly once.
template <class Native>
void ConstructSolver(plugin::Object* o, const plugin::ClassInfo* own) {
  void** base = plugin::Slot(o, LumtraClass());
  void** mine = plugin::Slot(o, own);
  if (!base || !mine) return;
  DestroyNative(*base);
  *base = nullptr;
  try {
    Gamma* g = new Native;
    *base = g;
    *mine = g;
  } catch (...) {
  }
}
void DestroySolver(plugin::Object* o, const plugin::ClassInfo* own);

// Replaces the caller's string variable by a new UTF-8 host string.
void SetHostString(plugin::String** variable, std::string_view text);

// Runs f on the native object behind o; fallback when there is none or f
// throws, so that no exception leaves the library.
template <class F>
auto WithGamma(plugin::Object* o, std::invoke_result_t<F, Gamma&> fallback, F f) noexcept {
  Gamma* g = GammaOf(o);
  if (!g) return fallback;
  try {
    return f(*g);
  } catch (...) {
    return fallback;
  }
}
template <class F>
void DoWithGamma(plugin::Object* o, F f) noexcept {
  Gamma* g = GammaOf(o);
  if (!g) return;
  try {
    f(*g);
  } catch (...) {
  }
}
