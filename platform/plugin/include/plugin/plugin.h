// Host runtime for the plugin libraries.
//
// A plugin library exports `extern "C" void PluginEntry()`, which registers
// structures, classes (with one pointer-sized slot per class in every object
// of the class and its subclasses), properties, constants and methods, and
// global methods in named groups. Every method is registered with its exact
// declaration text (tabs and runs of spaces kept) and a plain C++ function;
// callers find it again by that whole text, so overloads with the same name
// are told apart and a text that differs by one character does not bind.
//
// Each registered function's C++ signature is checked against the types its
// declaration text names (see signature.h), at registration and again when a
// caller binds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plugin/signature.h"

namespace plugin {

struct Object;     // a host object: reference counted, created by class name
struct String;     // a host string: bytes plus an encoding, reference counted
struct ClassInfo;  // a registered class

// Tabs as "\t", line breaks as "\n"/"\r", backslashes doubled.
std::string EscapeDeclaration(std::string_view text);

// --- host strings ---------------------------------------------------------------

enum class Encoding { kNone, kUTF8 };

// A new string with one reference.
String* NewString(const char* bytes, size_t length, Encoding encoding = Encoding::kUTF8);
String* NewString(std::string_view text, Encoding encoding = Encoding::kUTF8);
void RetainString(String* s);   // nullptr is ignored
void ReleaseString(String* s);  // nullptr is ignored
long StringRefCount(const String* s);
Encoding StringEncoding(const String* s);

// Locks the bytes for reading; they stay valid and unchanged until the
// matching UnlockString. A nil string reads as "" of length 0. The bytes are
// always followed by a NUL.
const char* LockString(String* s, size_t* length = nullptr);
void UnlockString(String* s);
// A copy of the bytes ("" for nil).
std::string ToStdString(const String* s);
// Replaces the string held by a ByRef String variable: releases the old one
// and stores `value` (whose reference passes to the variable).
void AssignString(String** variable, String* value);

// --- host objects -----------------------------------------------------------------

// Creates an object of a registered class with one reference; constructors
// run from the root class down. nullptr when the class is unknown.
Object* NewObject(std::string_view className);
void Retain(Object* o);   // nullptr is ignored
// Drops a reference; at zero the destructors run from the object's own class
// up to the root, then the object is freed.
void Release(Object* o);  // nullptr is ignored
long RefCount(const Object* o);
// Host objects created and not yet freed, of every class.
long LiveObjectCount();

const ClassInfo* ClassOf(const Object* o);
const ClassInfo* FindClass(std::string_view name);
const std::string& ClassName(const ClassInfo* c);
const ClassInfo* SuperClass(const ClassInfo* c);
bool IsA(const Object* o, const ClassInfo* c);

// The slot that class `c` declared in object `o`; nullptr when `o` is nil or
// not of class `c`.
void** Slot(Object* o, const ClassInfo* c);

// The native object kept in the slot of class `c`, or nullptr (nil object,
// object of another class, or empty slot).
template <class T>
T* SlotAs(Object* o, const ClassInfo* c) {
  void** s = Slot(o, c);
  return s ? static_cast<T*>(*s) : nullptr;
}

// --- registration -----------------------------------------------------------------

// A registered C++ function with its signature code.
struct FunctionRef {
  void (*fn)() = nullptr;
  std::string signature;
};

template <class R, class... A>
FunctionRef Fn(R (*f)(A...)) {
  return FunctionRef{reinterpret_cast<void (*)()>(f), SignatureOf<R(A...)>()};
}

struct MethodDecl {
  std::string declaration;
  FunctionRef function;
};

// A property: getter R(Object*), setter void(Object*, R).
struct PropertyDecl {
  std::string name;
  std::string type;   // declaration type name, e.g. "Integer"
  std::string group;  // may be empty
  FunctionRef getter;
  FunctionRef setter;
};

struct ClassDecl {
  std::string name;
  std::string superName;  // empty: no superclass
  void (*constructor)(Object*) = nullptr;
  void (*destructor)(Object*) = nullptr;
  std::vector<PropertyDecl> properties;
  std::vector<MethodDecl> methods;
  std::vector<std::string> constants;  // declaration texts, e.g. "kNoSensor = 0"
};

struct StructureDecl {
  std::string name;
  std::vector<std::string> fields;  // declaration texts, e.g. "X As Double"
  size_t size = 0;
};

// Inside PluginEntry, registrations are collected and take effect when the
// entry returns without error; outside a load they take effect at once.
// Each returns false (nullptr) on failure and records the reason, which the
// loader reports and LastRegistrationError() returns.
bool RegisterStructure(const StructureDecl& decl);
const ClassInfo* RegisterClass(const ClassDecl& decl);
bool RegisterGlobal(const std::string& group, const MethodDecl& decl);
std::string LastRegistrationError();

// --- look-up and calls ------------------------------------------------------------

struct MethodInfo {
  std::string declaration;
  std::string name;   // the name before the parenthesis
  std::string group;  // globals only
  const ClassInfo* owner = nullptr;  // classes only
  FunctionRef function;
};

// A method by its whole declaration text: declared by `c` or inherited from a
// superclass (the nearest declaration wins).
const MethodInfo* FindMethod(const ClassInfo* c, std::string_view declaration);
// The same on an object's class, also for classes the host registered itself.
const MethodInfo* FindMethod(const Object* o, std::string_view declaration);
const MethodInfo* FindGlobal(std::string_view declaration);

struct PropertyInfo {
  std::string name, type, group;
  const ClassInfo* owner = nullptr;
  FunctionRef getter, setter;
};
const PropertyInfo* FindProperty(const ClassInfo* c, std::string_view name);
// Constant declaration texts of a class, in registration order.
std::vector<std::string> Constants(const ClassInfo* c);

struct StructureInfo {
  std::string name;
  std::vector<std::string> fields;
  size_t size = 0;
};
const StructureInfo* FindStructure(std::string_view name);

// Calls the method `declaration` on `o` when it exists with exactly the C++
// signature R(Object*, A...). Returns false (and calls nothing) when `o` is
// nil, has no such method, or the signature differs. No exception leaves it.
template <class R, class... A>
bool CallMethod(Object* o, std::string_view declaration, R* result, A... args) {
  const MethodInfo* m = FindMethod(o, declaration);
  if (!m || m->function.signature != SignatureOf<R(Object*, A...)>()) return false;
  R r = reinterpret_cast<R (*)(Object*, A...)>(m->function.fn)(o, args...);
  if (result) *result = r;
  return true;
}
template <class... A>
bool CallMethodVoid(Object* o, std::string_view declaration, A... args) {
  const MethodInfo* m = FindMethod(o, declaration);
  if (!m || m->function.signature != SignatureOf<void(Object*, A...)>()) return false;
  reinterpret_cast<void (*)(Object*, A...)>(m->function.fn)(o, args...);
  return true;
}

// --- typed proxies ----------------------------------------------------------------

class BindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class Sig>
class Proxy;

// Binds a registered method once by its declaration text and then calls it
// like a function. For class methods the first argument is the Object*.
template <class R, class... A>
class Proxy<R(A...)> {
 public:
  Proxy() = default;

  // Throws BindError naming the text when the class or method is not
  // registered or its signature is not R(A...).
  static Proxy Method(std::string_view className, std::string_view declaration) {
    const ClassInfo* c = FindClass(className);
    if (!c) throw BindError("unknown class \"" + std::string(className) + "\"");
    return Bind(FindMethod(c, declaration), className, declaration);
  }
  static Proxy Global(std::string_view declaration) {
    return Bind(FindGlobal(declaration), "", declaration);
  }

  explicit operator bool() const { return fn_ != nullptr; }
  const MethodInfo* info() const { return info_; }

  R operator()(A... args) const {
    if (!fn_) throw BindError("call through an unbound proxy");
    return fn_(args...);
  }

 private:
  static Proxy Bind(const MethodInfo* m, std::string_view owner, std::string_view decl) {
    std::string where = owner.empty() ? std::string("global") : "class " + std::string(owner);
    if (!m)
      throw BindError("no " + where + " method \"" + EscapeDeclaration(decl) + "\"");
    std::string want = SignatureOf<R(A...)>();
    if (m->function.signature != want)
      throw BindError(where + " method \"" + EscapeDeclaration(decl) + "\" has signature " +
                      m->function.signature + ", not " + want);
    Proxy p;
    p.fn_ = reinterpret_cast<R (*)(A...)>(m->function.fn);
    p.info_ = m;
    return p;
  }

  R (*fn_)(A...) = nullptr;
  const MethodInfo* info_ = nullptr;
};

// Binds a registered property once by its name (declared by the class or
// inherited) and then reads and writes it on objects of that class.
template <class T>
class PropertyProxy {
 public:
  PropertyProxy() = default;

  // Throws BindError naming the property when the class or the property is
  // not registered, or its getter is not T(Object*) or its setter not
  // void(Object*, T).
  static PropertyProxy Bind(std::string_view className, std::string_view name) {
    const ClassInfo* c = FindClass(className);
    if (!c) throw BindError("unknown class \"" + std::string(className) + "\"");
    const PropertyInfo* p = FindProperty(c, name);
    const std::string where = "class " + std::string(className) + " property \"" + std::string(name) + "\"";
    if (!p) throw BindError("no " + where);
    if (p->getter.signature != SignatureOf<T(Object*)>() || p->setter.signature != SignatureOf<void(Object*, T)>())
      throw BindError(where + " has accessors " + p->getter.signature + " and " + p->setter.signature + ", not " +
                      SignatureOf<T(Object*)>() + " and " + SignatureOf<void(Object*, T)>());
    PropertyProxy proxy;
    proxy.get_ = reinterpret_cast<T (*)(Object*)>(p->getter.fn);
    proxy.set_ = reinterpret_cast<void (*)(Object*, T)>(p->setter.fn);
    return proxy;
  }

  explicit operator bool() const { return get_ != nullptr; }

  T Get(Object* o) const {
    if (!get_) throw BindError("read through an unbound property proxy");
    return get_(o);
  }
  void Set(Object* o, T value) const {
    if (!set_) throw BindError("write through an unbound property proxy");
    set_(o, value);
  }

 private:
  T (*get_)(Object*) = nullptr;
  void (*set_)(Object*, T) = nullptr;
};

// --- loading ------------------------------------------------------------------------

// Loads a shared object and runs its PluginEntry once. A bare file name
// ("libLumtra.so") is taken from PluginFolder(). Loading the same file
// again does nothing and succeeds. On failure returns false and sets `error`
// to a text that names the library and what is wrong; nothing of that
// library stays registered.
bool LoadPlugin(const std::string& path, std::string* error);

// The folder of the plugin libraries: the one this runtime library was loaded
// from (lib/tavrel/ of the build tree or of an installed tree).
std::string PluginFolder();

// One line per registration, in registration order (see plugin-dump).
std::vector<std::string> DumpRegistrations();

}  // namespace plugin
