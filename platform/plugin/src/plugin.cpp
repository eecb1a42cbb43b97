/*
 * Keeps one process-wide registry of the structures, classes and global methods that libraries and
 * the host register, and implements the reference-counted strings and objects they exchange.
 * Registration parses each declaration text into a signature and accepts it only if it equals the
 * signature of the given function. LoadPlugin runs a library's PluginEntry in staging mode: its
 * registrations gather in a pending set, which joins the committed set only when the whole entry
 * succeeded. Registration, loading and the look-ups by name that start from the registry hold one
 * recursive mutex, while look-ups that start from a class walk its superclass links without it.
 */
#include "plugin/plugin.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace plugin {

// Objects, subclasses and method infos point at a ClassInfo, so it sits behind a unique_ptr and
// keeps its address when its set is moved or grows.
struct ClassInfo {
  std::string name;
  const ClassInfo* super = nullptr;
  // Distance from the root class, 0 for a class without a superclass. It doubles as the index of
  // this class in the chain and slots of each object that derives from it.
  size_t depth = 0;
  void (*constructor)(Object*) = nullptr;
  void (*destructor)(Object*) = nullptr;
  std::vector<std::unique_ptr<MethodInfo>> methods;
  // Keyed by the exact declaration text, blanks and case included. The pointers lead into
  // `methods`, which owns the infos.
  std::unordered_map<std::string, const MethodInfo*> byDeclaration;
  std::vector<std::unique_ptr<PropertyInfo>> properties;
  std::vector<std::string> constants;
};

struct Object {
  const ClassInfo* cls = nullptr;
  std::atomic<long> refs{1};
  std::vector<const ClassInfo*> chain;  // root class first
  // Starts out all null; the constructors and destructors of the classes manage what the entries
  // point to, since Release frees none of it.
  std::vector<void*> slots;             // one per class of the chain
};

struct String {
  std::atomic<long> refs{1};
  std::string bytes;
  Encoding encoding = Encoding::kUTF8;
  // Only a count: ReleaseString does not look at it, so whoever locks a string must also hold a
  // reference to it.
  std::atomic<int> locks{0};
};

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char above 0x7F may
           // have, hence the casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// One set of registrations: the committed registry, or what a PluginEntry
// in progress has registered so far.
struct Set {
  std::vector<std::unique_ptr<StructureInfo>> structures;
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::vector<std::unique_ptr<MethodInfo>> globals;
  std::vector<std::string> log;

  // Appends to the target and leaves this set empty for the next load. Only the unique_ptrs move,
  // so pointers already handed out to the infos stay valid.
  void MoveInto(Set& to) {
    for (auto& s : structures) to.structures.push_back(std::move(s));
    for (auto& c : classes) to.classes.push_back(std::move(c));
    for (auto& g : globals) to.globals.push_back(std::move(g));
    for (auto& l : log) to.log.push_back(std::move(l));
    *this = Set();
  }
};

struct Registry {
  // Recursive because LoadPlugin holds it while PluginEntry runs, and the entry calls
  // RegisterClass and the like on the same thread, which lock it again.
  std::recursive_mutex mutex;
  Set committed;
  // True only while a PluginEntry runs and its forward names are checked; it decides where
  // registrations go and whether an error fails a load.
  bool staging = false;
  Set pending;
  std::string pendingError;      // first error of the load in progress
  std::vector<std::string> forward;  // class names used before their class is registered
  std::string lastError;         // last registration error
  Set graveyard;                 // registrations of failed loads, kept so no pointer dangles
  // Library handles by canonical path. Only successful loads are entered, so a failed library can
  // be tried again.
  std::map<std::string, void*> loaded;
};

Registry& R() {
  static Registry* r = new Registry;  // lives until exit; plugins may still refer to it
  return *r;
}

// The caller holds the mutex. The pending set is searched too, so a library can derive from a
// class it registered a moment earlier; other threads cannot see that set, as the load holds the
// mutex throughout.
const ClassInfo* FindClassLocked(Registry& r, std::string_view name) {
  for (Set* s : {&r.committed, &r.pending})
    for (auto& c : s->classes)
      if (EqualNoCase(c->name, name)) return c.get();
  return nullptr;
}

const StructureInfo* FindStructureLocked(Registry& r, std::string_view name) {
  for (Set* s : {&r.committed, &r.pending})
    for (auto& st : s->structures)
      if (EqualNoCase(st->name, name)) return st.get();
  return nullptr;
}

// Has the shape ParseDeclaration wants for its lookup, with the registry as the context. The mutex
// must be held.
TypeKind LookupType(std::string_view name, void* context) {
  auto& r = *static_cast<Registry*>(context);
  if (FindStructureLocked(r, name)) return TypeKind::kStructure;
  if (FindClassLocked(r, name)) return TypeKind::kClass;
  // A name not known yet is taken as a class that a later registration adds
  // (a library's first class may name its last); a load checks at its end
  // that each such class exists.
  if (name.empty()) return TypeKind::kUnknown;
  // The name goes on the list even outside a load; ParseForFunction decides whether it stays
  // there.
  r.forward.emplace_back(name);
  return TypeKind::kClass;
}

// Parses a declaration for a function. A name taken as a class not known yet
// only stands when the function agrees; otherwise the name is unknown. Only
// a load keeps such names, to check them at its end.
ParsedDeclaration ParseForFunction(Registry& r, std::string_view text, bool isMethod,
                                   TypeKind (*lookup)(std::string_view, void*), void* context,
                                   const FunctionRef& function) {
  // Marks the end of the list, so that exactly the names this parse adds can be told apart and
  // taken back.
  const size_t before = r.forward.size();
  ParsedDeclaration parsed = ParseDeclaration(text, isMethod, lookup, context);
  // Example: "Use( v As Unheard )" parses as v(o,o) on the guess that Unheard is a class. If the
  // function takes a structure there, the signatures differ, and the message names the unknown
  // type instead of reporting a mismatch.
  if (parsed.error.empty() && r.forward.size() > before && function.fn && parsed.signature != function.signature)
    parsed.error = "unknown type \"" + r.forward[before] + "\"";
  if (!r.staging || !parsed.error.empty()) r.forward.resize(before);
  return parsed;
}

// Records a registration error; inside a load the first one fails the load.
bool Fail(Registry& r, std::string why) {
  r.lastError = why;
  // Later errors may only follow from the first, so the first is the one LoadPlugin reports,
  // whereas lastError takes the newest.
  if (r.staging && r.pendingError.empty()) r.pendingError = std::move(why);
  return false;
}

// The caller holds the mutex and asks for the set only after its checks have passed.
Set& Target(Registry& r) { return r.staging ? r.pending : r.committed; }

// Escaping shows tabs as \t, so texts that differ only in blanks can be told apart in a message.
std::string Quote(std::string_view s) { return "\"" + EscapeDeclaration(s) + "\""; }

}  // namespace

// --- strings --------------------------------------------------------------------

String* NewString(const char* bytes, size_t length, Encoding encoding) {
  auto* s = new String;
  // The length counts, not a terminator, so zero bytes inside the text are kept. Null bytes or
  // length 0 give an empty string, and the caller owns the single reference.
  if (bytes && length) s->bytes.assign(bytes, length);
  s->encoding = encoding;
  return s;
}

String* NewString(std::string_view text, Encoding encoding) {
  return NewString(text.data(), text.size(), encoding);
}

void RetainString(String* s) {
  if (s) s->refs.fetch_add(1);
}

void ReleaseString(String* s) {
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  if (s && s->refs.fetch_sub(1) == 1) delete s;
}

long StringRefCount(const String* s) { return s ? s->refs.load() : 0; }

Encoding StringEncoding(const String* s) { return s ? s->encoding : Encoding::kNone; }

// Gives a zero-terminated view into the string itself, valid while the string lives. Null reads as
// an empty text of length 0, so callers need no test of their own.
const char* LockString(String* s, size_t* length) {
  if (!s) {
    if (length) *length = 0;
    return "";
  }
  s->locks.fetch_add(1);
  if (length) *length = s->bytes.size();
  return s->bytes.c_str();
}

void UnlockString(String* s) {
  if (s) s->locks.fetch_sub(1);
}

std::string ToStdString(const String* s) { return s ? s->bytes : std::string(); }

// Takes over the caller's reference to the value: the variable now owns it, or it is released at
// once when there is no variable to hold it.
void AssignString(String** variable, String* value) {
  if (!variable) {
    ReleaseString(value);
    return;
  }
  // The variable is switched before the old string is released, so it does not point at a deleted
  // string in between. Assigning the string it already holds also works out, as the caller's
  // reference replaces the one dropped.
  String* old = *variable;
  *variable = value;
  ReleaseString(old);
}

// --- objects --------------------------------------------------------------------

namespace {
std::atomic<long> gLiveObjects{0};
}  // namespace

long LiveObjectCount() { return gLiveObjects.load(); }

Object* NewObject(std::string_view className) {
  const ClassInfo* c;
  {
    auto& r = R();
    // Held for the look-up only; constructors run without the lock. The class pointer stays good
    // afterwards because registered classes are not removed.
    std::lock_guard lock(r.mutex);
    c = FindClassLocked(r, className);
  }
  if (!c) return nullptr;
  auto* o = new Object;
  ++gLiveObjects;
  o->cls = c;
  // Walks from the class up to its root and inserts at the front, so a Widget derived from Gadget
  // gets the chain Gadget, Widget, and each class lands at the index given by its depth.
  for (const ClassInfo* k = c; k; k = k->super) o->chain.insert(o->chain.begin(), k);
  o->slots.assign(o->chain.size(), nullptr);
  // Runs root first, so a subclass constructor finds the base's slot already filled and may
  // replace what is in it.
  for (const ClassInfo* k : o->chain)
    if (k->constructor) k->constructor(o);
  return o;
}

void Retain(Object* o) {
  if (o) o->refs.fetch_add(1);
}

void Release(Object* o) {
  if (!o || o->refs.fetch_sub(1) != 1) return;
  // Runs in the reverse order of construction. The slots still exist here, so each destructor can
  // reach its own and those of its bases.
  for (auto it = o->chain.rbegin(); it != o->chain.rend(); ++it)
    if ((*it)->destructor) (*it)->destructor(o);
  delete o;
  --gLiveObjects;
}

long RefCount(const Object* o) { return o ? o->refs.load() : 0; }

const ClassInfo* ClassOf(const Object* o) { return o ? o->cls : nullptr; }

const ClassInfo* FindClass(std::string_view name) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  return FindClassLocked(r, name);
}

const std::string& ClassName(const ClassInfo* c) {
  static const std::string kNone;
  return c ? c->name : kNone;
}

const ClassInfo* SuperClass(const ClassInfo* c) { return c ? c->super : nullptr; }

// Needs no walk up the superclasses: an object of class c or of a subclass has c at index depth of
// its chain. For a Widget of depth 1, a plain Gadget fails at once, as its chain has length 1.
bool IsA(const Object* o, const ClassInfo* c) {
  return o && c && c->depth < o->chain.size() && o->chain[c->depth] == c;
}

// The address stays valid until the object is deleted, because the slots are not resized after
// NewObject.
void** Slot(Object* o, const ClassInfo* c) { return IsA(o, c) ? &o->slots[c->depth] : nullptr; }

// --- registration -------------------------------------------------------------------

bool RegisterStructure(const StructureDecl& decl) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  std::string what = "structure " + Quote(decl.name);
  if (decl.name.empty()) return Fail(r, "structure without a name");
  // Structures and classes share one set of names, compared without case, so a type name in a
  // declaration has one meaning.
  if (FindStructureLocked(r, decl.name) || FindClassLocked(r, decl.name))
    return Fail(r, "duplicate " + what);
  if (decl.size == 0) return Fail(r, what + " has size 0");
  std::string fields;
  for (const auto& f : decl.fields) {
    // A field reads like a parameter: "X As Double".
    ParsedDeclaration p = ParseDeclaration("f(" + f + ")", false, nullptr, nullptr);
    // Without a lookup the parser knows only the builtin types, so a structure cannot have a field
    // of another registered type.
    if (!p.error.empty()) return Fail(r, what + ": field " + Quote(f) + ": " + p.error);
    fields += (fields.empty() ? "" : "; ") + EscapeDeclaration(f);
  }
  auto info = std::make_unique<StructureInfo>(StructureInfo{decl.name, decl.fields, decl.size});
  Set& t = Target(r);
  t.log.push_back("structure " + decl.name + " (" + fields + ") size=" + std::to_string(decl.size));
  t.structures.push_back(std::move(info));
  return true;
}

// Builds the class and its log lines on the side and touches the registry's sets only after the
// last check, so a refused class leaves no part of itself there. The superclass must be registered
// already, unlike classes that are merely named as parameter types.
const ClassInfo* RegisterClass(const ClassDecl& decl) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  std::string what = "class " + Quote(decl.name);
  // Fail returns a bool; the comma expression turns that into the null pointer this function
  // reports failure with.
  if (decl.name.empty()) return Fail(r, "class without a name"), nullptr;
  if (FindClassLocked(r, decl.name) || FindStructureLocked(r, decl.name))
    return Fail(r, "duplicate " + what), nullptr;
  const ClassInfo* super = nullptr;
  if (!decl.superName.empty()) {
    super = FindClassLocked(r, decl.superName);
    if (!super) return Fail(r, what + ": unknown superclass " + Quote(decl.superName)), nullptr;
  }

  auto info = std::make_unique<ClassInfo>();
  info->name = decl.name;
  info->super = super;
  // Follows the superclass by one, which makes depth equal to the position NewObject gives this
  // class in the chain.
  info->depth = super ? super->depth + 1 : 0;
  info->constructor = decl.constructor;
  info->destructor = decl.destructor;

  // The class itself may appear in its own declarations.
  struct Context {
    Registry* r;
    const std::string* self;
  } ctx{&r, &decl.name};
  auto lookup = [](std::string_view name, void* c) {
    auto* x = static_cast<Context*>(c);
    // The class is not in the registry yet, so LookupType would put its own name on the list of
    // forward names.
    if (EqualNoCase(name, *x->self)) return TypeKind::kClass;
    return LookupType(name, x->r);
  };

  // The log lines wait here and not in the set, so a class refused further down is not listed by
  // DumpRegistrations.
  std::vector<std::string> lines{"class " + decl.name + " super=" + decl.superName + " slot=" +
                                 std::to_string(sizeof(void*))};
  for (const auto& p : decl.properties) {
    std::string code = BuiltinTypeCode(p.type);
    std::string pw = what + ": property " + Quote(p.name);
    // Only builtin types other than Ptr pass. For an Integer property the code is i64, so the
    // getter must be i64(o) and the setter v(o,i64); one without a function is not checked.
    if (p.name.empty() || code.empty() || code == "p") return Fail(r, pw + ": bad type " + Quote(p.type)), nullptr;
    if (p.getter.fn && p.getter.signature != code + "(o)")
      return Fail(r, pw + ": getter has signature " + p.getter.signature), nullptr;
    if (p.setter.fn && p.setter.signature != "v(o," + code + ")")
      return Fail(r, pw + ": setter has signature " + p.setter.signature), nullptr;
    auto pi = std::make_unique<PropertyInfo>(PropertyInfo{p.name, p.type, p.group, info.get(), p.getter, p.setter});
    info->properties.push_back(std::move(pi));
    lines.push_back("property " + decl.name + " " + p.name + " As " + p.type + " group=\"" + p.group + "\"");
  }
  for (const auto& m : decl.methods) {
    std::string mw = what + ": method " + Quote(m.declaration);
    ParsedDeclaration parsed = ParseForFunction(r, m.declaration, true, lookup, &ctx, m.function);
    if (!parsed.error.empty()) return Fail(r, mw + ": " + parsed.error), nullptr;
    if (!m.function.fn) return Fail(r, mw + ": no function"), nullptr;
    if (parsed.signature != m.function.signature)
      return Fail(r, mw + ": declared as " + parsed.signature + " but the function is " + m.function.signature),
             nullptr;
    // Compares the exact text, so two declarations that differ only in blanks are two methods.
    if (info->byDeclaration.count(m.declaration)) return Fail(r, mw + ": registered twice"), nullptr;
    auto mi = std::make_unique<MethodInfo>(MethodInfo{m.declaration, parsed.name, "", info.get(), m.function});
    info->byDeclaration.emplace(m.declaration, mi.get());
    info->methods.push_back(std::move(mi));
    lines.push_back("method " + decl.name + " " + EscapeDeclaration(m.declaration));
  }
  for (const auto& c : decl.constants) {
    size_t eq = c.find('=');
    // Requires text on both sides of the first '='. "kAlpha = 1" has it at index 7 of 10
    // characters and passes, while "=1" and "k=" are refused.
    if (eq == std::string::npos || eq == 0 || eq + 1 >= c.size())
      return Fail(r, what + ": bad constant " + Quote(c)), nullptr;
    info->constants.push_back(c);
    lines.push_back("constant " + decl.name + " " + EscapeDeclaration(c));
  }

  // From here on nothing is refused: the log lines and the class enter the same set together.
  Set& t = Target(r);
  for (auto& l : lines) t.log.push_back(std::move(l));
  const ClassInfo* result = info.get();
  t.classes.push_back(std::move(info));
  return result;
}

bool RegisterGlobal(const std::string& group, const MethodDecl& decl) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  std::string what = "global method " + Quote(decl.declaration);
  // Parsed as a plain function, so the signature has no leading "o" for an object.
  ParsedDeclaration parsed = ParseForFunction(r, decl.declaration, false, LookupType, &r, decl.function);
  if (!parsed.error.empty()) return Fail(r, what + ": " + parsed.error);
  if (!decl.function.fn) return Fail(r, what + ": no function");
  if (parsed.signature != decl.function.signature)
    return Fail(r, what + ": declared as " + parsed.signature + " but the function is " + decl.function.signature);
  // Duplicates are judged by the exact text, whatever the group, so Add for Integer and Add for
  // Double stand side by side.
  for (Set* s : {&r.committed, &r.pending})
    for (auto& g : s->globals)
      if (g->declaration == decl.declaration) return Fail(r, "duplicate " + what);
  Set& t = Target(r);
  t.globals.push_back(std::make_unique<MethodInfo>(MethodInfo{decl.declaration, parsed.name, group, nullptr, decl.function}));
  t.log.push_back("global " + group + " " + EscapeDeclaration(decl.declaration));
  return true;
}

std::string LastRegistrationError() {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  // Returns a copy made under the lock. A later success does not clear the text, so it means
  // something only after a failed registration.
  return r.lastError;
}

// --- look-up ------------------------------------------------------------------------

const MethodInfo* FindMethod(const ClassInfo* c, std::string_view declaration) {
  std::string key(declaration);
  // Starts at the class itself, so its own declaration wins over an equal text in a base. No lock
  // is taken, as a class does not change once registered.
  for (; c; c = c->super) {
    auto it = c->byDeclaration.find(key);
    if (it != c->byDeclaration.end()) return it->second;
  }
  return nullptr;
}

const MethodInfo* FindMethod(const Object* o, std::string_view declaration) {
  return o ? FindMethod(o->cls, declaration) : nullptr;
}

const MethodInfo* FindGlobal(std::string_view declaration) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  // Searches the committed set alone: a library's globals cannot be found until its load has
  // succeeded.
  for (auto& g : r.committed.globals)
    if (g->declaration == declaration) return g.get();
  return nullptr;
}

const PropertyInfo* FindProperty(const ClassInfo* c, std::string_view name) {
  // Nearest class first, names without regard to case, unlike the exact texts of methods.
  for (; c; c = c->super)
    for (auto& p : c->properties)
      if (EqualNoCase(p->name, name)) return p.get();
  return nullptr;
}

// Gives the constants of this class only, not those of its superclasses.
std::vector<std::string> Constants(const ClassInfo* c) { return c ? c->constants : std::vector<std::string>{}; }

const StructureInfo* FindStructure(std::string_view name) {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  return FindStructureLocked(r, name);
}

// --- loading --------------------------------------------------------------------------

std::string PluginFolder() {
  Dl_info info{};
  // Asks the dynamic linker which file holds this very function; that file's folder is the plugin
  // folder.
  if (!dladdr(reinterpret_cast<void*>(&PluginFolder), &info) || !info.dli_fname) return ".";
  std::error_code ec;
  std::filesystem::path self = std::filesystem::canonical(info.dli_fname, ec);
  // If links cannot be resolved, the folder of the path as the linker reported it has to do.
  return ec ? std::filesystem::path(info.dli_fname).parent_path().string() : self.parent_path().string();
}

bool LoadPlugin(const std::string& name, std::string* error) {
  // A bare name would otherwise go through the loader's search path.
  const std::string path = name.find('/') == std::string::npos ? PluginFolder() + "/" + name : name;
  auto& r = R();
  std::lock_guard lock(r.mutex);
  std::string lib = std::filesystem::path(path).filename().string();
  auto setError = [&](std::string e) {
    if (error) *error = lib + ": " + e;
    return false;
  };
  std::error_code ec;
  // Makes different spellings of one path the same key, so a library's entry does not run again
  // for another spelling. The weak form also accepts a path that does not exist and leaves that
  // error to dlopen.
  std::string key = std::filesystem::weakly_canonical(path, ec).string();
  if (ec) key = path;
  // Tested before staging, so an entry may ask for a plugin that is already loaded and gets true.
  if (r.loaded.count(key)) return true;
  // The recursive mutex lets an entry get this far. A nested load would clear the error and
  // forward names of the outer one and mix both in the pending set.
  if (r.staging) return setError("cannot load a plugin from inside another plugin's entry");

  // Clears an older message, so that the one read below belongs to this dlopen.
  dlerror();
  // RTLD_NOW makes a missing symbol fail here instead of at some later call; RTLD_LOCAL keeps the
  // library's symbols out of the resolution of others.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    return setError(std::string("cannot be loaded (") + (why ? why : "unknown reason") + ")");
  }
  auto entry = reinterpret_cast<void (*)()>(dlsym(handle, "PluginEntry"));
  if (!entry) {
    // Can be unloaded here, because its entry has not run and registered no function pointers.
    dlclose(handle);
    return setError("not a plugin: it has no PluginEntry");
  }

  r.staging = true;
  r.pendingError.clear();
  r.forward.clear();
  entry();
  // Must come before the pending set is moved, since the awaited class is normally in it.
  for (const std::string& name : r.forward)
    if (!FindClassLocked(r, name) && r.pendingError.empty()) r.pendingError = "unknown type \"" + name + "\"";
  r.forward.clear();
  r.staging = false;
  if (!r.pendingError.empty()) {
    std::string why = r.pendingError;
    r.pending.MoveInto(r.graveyard);
    // The library stays mapped: the graveyard may hold its function pointers.
    return setError(why);
  }
  r.pending.MoveInto(r.committed);
  // Entered only now; a load that failed is absent, so the same library can succeed later, once a
  // type it needs is registered.
  r.loaded.emplace(key, handle);
  return true;
}

std::vector<std::string> DumpRegistrations() {
  auto& r = R();
  std::lock_guard lock(r.mutex);
  // Lines stand in order of registration; those of failed loads went to the graveyard with their
  // sets.
  return r.committed.log;
}

std::string EscapeDeclaration(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // The backslash is doubled too, so a literal backslash followed by t is not mistaken for a
      // tab.
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace plugin
