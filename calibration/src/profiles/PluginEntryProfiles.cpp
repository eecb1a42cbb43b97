/*
 * Exposes C++ trackers, targets and colour-management functions to the host application. Each
 * class registration hands the host a method table and keeps the returned ClassInfo in a
 * file-level pointer, which later serves as the key for finding the native object in a host
 * object's slot. A host call thus runs through a wrapper that looks the object up, answers with a
 * fallback when there is none, and turns an exception into that same fallback. Until a class is
 * registered its lookups yield null, so registration has to come before use.
 */
#include "PluginEntryProfiles.h"

#include <string>
#include <vector>

#include "CMSSupport.h"
#include "Gamma.h"
#include "GammaTracker.h"
#include "Registration.h"
#include "Status.h"
#include "TextUtils.h"
#include "VaridexTarget.h"
#include "displays/displays.h"

namespace {

using plugin::Object;
using plugin::String;

// Null until PluginEntryGammaTracker stores the registered class here. The lookup, the constructor
// and the destructor must share this one key, or they would not address the same slot.
const plugin::ClassInfo* gTrackerClass = nullptr;
const plugin::ClassInfo* gTargetClass = nullptr;

// Counts bytes, not characters: a name of 200 two-byte characters is 400 bytes long and gets cut.
constexpr size_t kNameLimit = 255;

GammaTracker* TrackerOf(Object* o) { return gTrackerClass ? plugin::SlotAs<GammaTracker>(o, gTrackerClass) : nullptr; }
VaridexTarget* TargetOf(Object* o) { return gTargetClass ? plugin::SlotAs<VaridexTarget>(o, gTargetClass) : nullptr; }

// Runs f and yields fallback when it throws: nothing leaves the library.
template <class R, class F>
R Guarded(R fallback, F f) noexcept {
  // The function is noexcept, so an exception passing this point would end the process through
  // std::terminate. Whatever f changed before it threw stays changed.
  try {
    return f();
  } catch (...) {
    return fallback;
  }
}

// Returned objects carry a reference for the caller.
Object* Returned(Object* o) {
  plugin::Retain(o);
  return o;
}

std::string DisplayUUID(Gamma& g) { return g.GetDisplayDescriptor().GetDeviceUUIDString(); }

// --- LumtraTracker -------------------------------------------------------------------------

void TrackerConstructor(Object* o) {
  // The slot is the host object's storage for one native pointer. The object put there belongs to
  // the host object and lives until TrackerDestructor deletes it.
  void** slot = plugin::Slot(o, gTrackerClass);
  if (!slot) return;
  // A failed construction leaves a null slot instead of an indeterminate pointer, so the
  // destructor later has nothing to delete.
  try {
    *slot = new GammaTracker;
  } catch (...) {
    *slot = nullptr;
  }
}

void TrackerDestructor(Object* o) {
  void** slot = plugin::Slot(o, gTrackerClass);
  if (!slot) return;
  // Deleting null does nothing, which covers a constructor that failed. Clearing the slot
  // afterwards keeps a stale pointer from being found or deleted again.
  delete static_cast<GammaTracker*>(*slot);
  *slot = nullptr;
}

// The fallback has f's own return type, so f must return a value. That is why methods without a
// result use lambdas that return a dummy 0.
template <class F>
auto WithTracker(Object* o, std::invoke_result_t<F, GammaTracker&> fallback, F f) noexcept {
  GammaTracker* t = TrackerOf(o);
  if (!t) return fallback;
  return Guarded(fallback, [&] { return f(*t); });
}

// Each entry pairs a signature in the host's language with the function behind it, and the two
// must agree: the object comes first, then the declared parameters in order, with Integer as long.
// The unary plus turns a captureless lambda into the plain function pointer that Fn receives.
// Objects handed to the host go through Returned; leaving that out would give the caller a
// reference it does not own. The two SetCurrentGammaObject entries differ in their parameter type
// alone.
std::vector<plugin::MethodDecl> TrackerMethods() {
  return {
      {"GetFirstGammaObject() As Lumtra",
       plugin::Fn(+[](Object* o) { return WithTracker(o, static_cast<Object*>(nullptr), [](GammaTracker& t) { return Returned(t.GetFirstGammaObjectREAL()); }); })},
      {"GetCurrentGammaIndex() As Integer",
       plugin::Fn(+[](Object* o) { return WithTracker(o, 0L, [](GammaTracker& t) { return long{t.GetCurrentGammaIndex()}; }); })},
      {"GetCurrentGammaObject() As Lumtra",
       plugin::Fn(+[](Object* o) { return WithTracker(o, static_cast<Object*>(nullptr), [](GammaTracker& t) { return Returned(t.GetCurrentGammaObjectREAL()); }); })},
      {"GetNextGammaObject( object As Lumtra ) As Lumtra",
       plugin::Fn(+[](Object* o, Object* object) { return WithTracker(o, static_cast<Object*>(nullptr), [&](GammaTracker& t) { return Returned(t.GetNextGammaObjectREAL(object)); }); })},
      {"Initialize( unused As Integer )",
       plugin::Fn(+[](Object* o, long) { WithTracker(o, 0, [](GammaTracker& t) { t.Initialize(); return 0; }); })},
      {"ReplaceCurrent( type As Integer )",
       plugin::Fn(+[](Object* o, long type) { WithTracker(o, 0, [&](GammaTracker& t) { t.ReplaceCurrent(type); return 0; }); })},
      {"GetGammaObject( index As Integer ) As Lumtra",
       plugin::Fn(+[](Object* o, long index) { return WithTracker(o, static_cast<Object*>(nullptr), [&](GammaTracker& t) { return Returned(t.GetGammaObject(index)); }); })},
      {"SetCurrentGammaObject( index As Integer )",
       plugin::Fn(+[](Object* o, long index) { WithTracker(o, 0, [&](GammaTracker& t) { t.SetCurrentGammaObject(index); return 0; }); })},
      {"SetCurrentGammaObject( object As Lumtra )",
       plugin::Fn(+[](Object* o, Object* object) { WithTracker(o, 0, [&](GammaTracker& t) { t.SetCurrentGammaObjectREAL(object); return 0; }); })},
      {"GetCount() As Integer",
       plugin::Fn(+[](Object* o) { return WithTracker(o, 0L, [](GammaTracker& t) { return long{t.GetCount()}; }); })},
  };
}

// --- CMSSupport ----------------------------------------------------------------------------

// The name as NUL-terminated text of at most 255 bytes; a nil name is no
// name. Bytes after a NUL inside the host string are kept, so that the name
// check sees them.
std::string NameText(String* name) {
  std::string text = plugin::ToStdString(name);
  text.resize(UTF8PrefixLength(text, kNameLimit));
  return text;
}

// The fallback is a failure code, so a call that never reaches a Gamma is not mistaken for a saved
// profile.
long SaveProfileToDiskGlobal(Object* gammaObj, String* name, long singlePointGamma, bool setSysProfile) {
  return WithGamma(gammaObj, long{kMVIFailedToCreateProfile}, [&](Gamma& g) {
    return long{SaveProfileToDisk(&g, NameText(name), static_cast<int>(singlePointGamma), setSysProfile)};
  });
}

long SaveProfileToDiskMV02Global(Object* gammaObj, String* name, String* mv02, long singlePointGamma,
                                 bool setSysProfile) {
  // The text has to be on the Gamma before the save starts, because the save call has no parameter
  // for it. It travels as a C string and so ends at its first NUL.
  DoWithGamma(gammaObj, [&](Gamma& g) { g.SetMV02(plugin::ToStdString(mv02).c_str()); });
  return SaveProfileToDiskGlobal(gammaObj, name, singlePointGamma, setSysProfile);
}

long GetMonitorProfileNameGlobal(unsigned int hMonitor, String** path, String** name, String** ext) {
  // The defaults are filled in before the lookup because the buffers are copied to the host
  // whatever happens. If the lookup throws before writing, the host still receives terminated
  // text.
  char p[1024], n[256], e[256];
  CopyText(p, "unknown");
  CopyText(n, "unknown");
  CopyText(e, "");
  // The lookup's result is dropped and the method reports kMVINoError regardless, so a caller has
  // to judge success by the strings.
  Guarded(0, [&] {
    return GetMonitorProfileName(displays::UUIDForDisplayID(hMonitor), p, sizeof p, n, sizeof n, e, sizeof e);
  });
  SetHostString(path, p);
  SetHostString(name, n);
  SetHostString(ext, e);
  return kMVINoError;
}

// Globals have no object of their own, so a Gamma or tracker arrives as an ordinary parameter. The
// two SaveProfileToDisk entries share a name and are told apart by the additional MV02String.
std::vector<plugin::MethodDecl> CMSSupportGlobals() {
  return {
      {"LoadAllLUTs( tracker As LumtraTracker ) As Integer",
       plugin::Fn(+[](Object* tracker) { return Guarded(0L, [&] { return long{LoadAllLUTs(TrackerOf(tracker))}; }); })},
      {"GetMonitorProfileName( hMonitor As UInt32, ByRef path As String, ByRef name As String, ByRef ext As String ) "
       "As Integer",
       plugin::Fn(GetMonitorProfileNameGlobal)},
      {"SetGammaFromProfile( hMonitor As UInt32, path As String, ByRef code As Integer ) As Integer",
       plugin::Fn(+[](unsigned int, String*, long*) { return long{kMVINoError}; })},
      {"ClearLUT( hMonitor As UInt32 ) As Integer",
       plugin::Fn(+[](unsigned int hMonitor) {
         // The host identifies a display by number while SetGammaLinear takes a UUID, so the
         // translation happens inside the guard as well.
         return Guarded(0L, [&] { return long{SetGammaLinear(displays::UUIDForDisplayID(hMonitor))}; });
       })},
      {"LoadLUTFromProfile( gammaObj As Lumtra ) As Integer",
       plugin::Fn(+[](Object* gammaObj) { return WithGamma(gammaObj, 0L, [](Gamma& g) { return long{LoadLUTFromProfile(&g)}; }); })},
      {"SaveProfileToDisk( gammaObj As Lumtra, name As String, singlePointGamma As Integer, setSysProfile As Boolean ) "
       "As Integer",
       plugin::Fn(SaveProfileToDiskGlobal)},
      {"SaveProfileToDisk( gammaObj As Lumtra, name As String, MV02String As String, singlePointGamma As Integer, "
       "setSysProfile As Boolean ) As Integer",
       plugin::Fn(SaveProfileToDiskMV02Global)},
  };
}

// --- CVaridexTarget ------------------------------------------------------------------------

void TargetConstructor(Object* o) {
  // Same ownership as for the tracker: the slot owns the target, and a failed construction leaves
  // it null.
  void** slot = plugin::Slot(o, gTargetClass);
  if (!slot) return;
  try {
    *slot = new VaridexTarget;
  } catch (...) {
    *slot = nullptr;
  }
}

void TargetDestructor(Object* o) {
  void** slot = plugin::Slot(o, gTargetClass);
  if (!slot) return;
  delete static_cast<VaridexTarget*>(*slot);
  *slot = nullptr;
}

// Works like WithTracker. Operations that write files pass kTargetWriteFailed as fallback and
// those that open or read pass kTargetNotUsable, so a missing target looks like a failed
// operation.
template <class F>
auto WithTarget(Object* o, std::invoke_result_t<F, VaridexTarget&> fallback, F f) noexcept {
  VaridexTarget* t = TargetOf(o);
  if (!t) return fallback;
  return Guarded(fallback, [&] { return f(*t); });
}

// A path in one of the host's path styles (0 POSIX, 1 HFS, 2 Windows) as a
// POSIX path.
std::string PosixPath(std::string location, long pathStyle) {
  if (pathStyle == 1) {
    // "Volume:folder:file": the volume is the root.
    size_t colon = location.find(':');
    // "Disk:a:b" keeps ":a:b", which the loop turns into "/a/b". A name without a colon has no
    // volume part to drop and is placed under the root, so "b" becomes "/b".
    location = colon == std::string::npos ? "/" + location : location.substr(colon);
    for (char& c : location)
      if (c == ':') c = '/';
  } else if (pathStyle == 2) {
    // The drive prefix is dropped, not mapped to anything: "C:\a\b" ends as "/a/b".
    if (location.size() >= 2 && location[1] == ':') location.erase(0, 2);
    for (char& c : location)
      if (c == '\\') c = '/';
  }
  // Style 0 arrives here unchanged, and so does a style number that is not known.
  return location;
}

void SetPathMethod(Object* o, String* location, long pathStyle) {
  // A nil string leaves the target's earlier path in place.
  if (!location) return;
  WithTarget(o, 0, [&](VaridexTarget& t) {
    // Conversion comes before trimming, so that trailing separators of each style are slashes by
    // then: "/a/b//" becomes "/a/b". The size test keeps a lone "/" from shrinking to nothing.
    std::string path = PosixPath(plugin::ToStdString(location), pathStyle);
    // A file, never a folder.
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    t.SetPath(path.c_str());
    return 0;
  });
}

// SetFSSpec and SetPath are two host names for one function. PD_GetTargetName assigns its
// by-reference string outside the wrapper, so the host variable is also overwritten, with an empty
// string, when there is no target.
std::vector<plugin::MethodDecl> TargetMethods() {
  return {
      {"SaveCurveFile( gamma As Lumtra ) As Integer",
       plugin::Fn(+[](Object* o, Object* gamma) { return WithTarget(o, long{kTargetWriteFailed}, [&](VaridexTarget& t) { return long{t.SaveCurveFile(GammaOf(gamma))}; }); })},
      {"SaveTargetFile( gamma As Lumtra ) As Integer",
       plugin::Fn(+[](Object* o, Object* gamma) { return WithTarget(o, long{kTargetWriteFailed}, [&](VaridexTarget& t) { return long{t.SaveTargetFile(GammaOf(gamma))}; }); })},
      {"SetFSSpec(       spec As String, pathStyle As Integer )", plugin::Fn(SetPathMethod)},
      {"SetPath(       spec As String, pathStyle As Integer )", plugin::Fn(SetPathMethod)},
      {"OpenTarget() As Integer",
       plugin::Fn(+[](Object* o) { return WithTarget(o, long{kTargetNotUsable}, [](VaridexTarget& t) { return long{t.OpenTarget()}; }); })},
      {"ReadTarget() As Integer",
       plugin::Fn(+[](Object* o) { return WithTarget(o, long{kTargetNotUsable}, [](VaridexTarget& t) { return long{t.ReadTarget()}; }); })},
      {"CloseTarget() As Integer",
       plugin::Fn(+[](Object* o) { return WithTarget(o, 0L, [](VaridexTarget& t) { return long{t.CloseTarget()}; }); })},
      {"PD_GetVersion() As Integer",
       plugin::Fn(+[](Object* o) { return WithTarget(o, 0L, [](VaridexTarget& t) { return static_cast<long>(t.PD_GetVersion()); }); })},
      {"PD_GetTargetName( ByRef str As String )",
       plugin::Fn(+[](Object* o, String** str) { SetHostString(str, WithTarget(o, std::string(), [](VaridexTarget& t) { return t.PD_GetTargetName(); })); })},
      {"PD_GetRGBW( byRef r as XYZColor, byRef g as XYZColor, byRef b as XYZColor, byRef w as XYZColor ) As Integer",
       plugin::Fn(+[](Object* o, xyzColor* r, xyzColor* g, xyzColor* b, xyzColor* w) { return WithTarget(o, 88L, [&](VaridexTarget& t) { return long{t.PD_GetRGBW(r, g, b, w)}; }); })},
  };
}

}  // namespace

// --- Lumtra methods ----------------------------------------------------------------------------

void Lumtra_GetProfileName(Object* o, String** name, String** extension) {
  char n[256], e[256];
  CopyText(n, "unknown");
  CopyText(e, "");
  // Null with size 0 stands in for the path, which is not wanted here. The outcome of the lookup
  // is not checked, hence the defaults above.
  DoWithGamma(o, [&](Gamma& g) { GetMonitorProfileName(DisplayUUID(g), nullptr, 0, n, sizeof n, e, sizeof e); });
  SetHostString(name, n);
  SetHostString(extension, e);
}

long Lumtra_GetProfilePath(Object* o, String** path) {
  char p[1024];
  CopyText(p, "unknown");
  DoWithGamma(o, [&](Gamma& g) { GetMonitorProfileName(DisplayUUID(g), p, sizeof p, nullptr, 0, nullptr, 0); });
  SetHostString(path, p);
  // The result is the same in every case; a path that could not be found shows as the text
  // "unknown".
  return kMVINoError;
}

// A target argument that does not resolve is passed on as null, here and in the three functions
// below, so the Gamma methods have to deal with a null target themselves.
long Lumtra_OpenCurveFile(Object* o, Object* target) {
  return WithGamma(o, long{kTargetNotUsable}, [&](Gamma& g) { return long{g.OpenCurveFile(TargetOf(target))}; });
}
long Lumtra_OpenTargetFile(Object* o, Object* target) {
  return WithGamma(o, long{kTargetNotUsable}, [&](Gamma& g) { return long{g.OpenTargetFile(TargetOf(target))}; });
}
long Lumtra_SaveCurveFile(Object* o, Object* target) {
  return WithGamma(o, long{kTargetWriteFailed}, [&](Gamma& g) { return long{g.SaveCurveFile(TargetOf(target))}; });
}
long Lumtra_SaveTargetFile(Object* o, Object* target) {
  return WithGamma(o, long{kTargetWriteFailed}, [&](Gamma& g) { return long{g.SaveTargetFile(TargetOf(target))}; });
}

bool Utility_SetProfileForDisplay(String* path, unsigned int displayID) {
  const std::string p = plugin::ToStdString(path);
  // The path goes on as a C string, which would stop at an embedded NUL and name a different file.
  // Such a path is refused instead of shortened.
  if (!path || p.find('\0') != std::string::npos) return false;
  return SetProfileForDisplay(p.c_str(), displayID);
}

void PluginEntryGammaTracker() {
  plugin::ClassDecl c;
  c.name = "LumtraTracker";
  c.constructor = TrackerConstructor;
  c.destructor = TrackerDestructor;
  c.methods = TrackerMethods();
  c.constants = {"kGTCalNone = 0", "kGTCalG = 1", "kGTCalGB = 2", "kGTCalRGB = 3"};
  // The pointer is set only after the declaration has been completed and registered; the
  // constructor and every tracker lookup depend on it.
  gTrackerClass = plugin::RegisterClass(c);
}

void PluginEntryCMSSupport() {
  for (const auto& g : CMSSupportGlobals()) plugin::RegisterGlobal("CMSSupport", g);
}

void PluginEntryVaridexTarget() {
  plugin::ClassDecl c;
  c.name = "CVaridexTarget";
  c.superName = "";
  c.constructor = TargetConstructor;
  c.destructor = TargetDestructor;
  c.methods = TargetMethods();
  // Target objects passed to the Lumtra file methods are resolved through this pointer too, so
  // those methods also need this registration.
  gTargetClass = plugin::RegisterClass(c);
}
