/*
 * Tests the runtime end to end, with libraries whose paths come from build macros, classes
 * registered by the tests themselves, and the plugin-dump program. The registry lasts as long as
 * the process, so LoadTestPlugin does real work only once in it, and tests compare counters with a
 * reading taken at their start instead of with fixed values. The test of the unknown structure
 * needs a process in which the test plugin is not loaded yet. The dump tests start a new process
 * for each listing, which keeps classes registered here out of it.
 */
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "plugin/plugin.h"
#include "plugin/ref.h"
#include "test_world/temp_path.h"

namespace {

// Mirrors the structure the test plugin registers. Pointers to it cross the library border, so
// layout and size, 24 bytes for three doubles, must agree with the plugin's.
struct Vec3 {
  double x, y, z;
};

// Success gives an empty string, so a comparison with "" prints the loader's message when it
// fails.
std::string Load(const char* path) {
  std::string error;
  return plugin::LoadPlugin(path, &error) ? std::string() : error;
}

// A failed ASSERT leaves only this helper, not the test that called it; the test then runs on
// without the plugin.
void LoadTestPlugin() { ASSERT_EQ(Load(TEST_PLUGIN), ""); }

// RAII for an object reference in tests.
struct Ref {
  plugin::Object* o;
  // Takes over the reference NewObject returned and does not add one. It must not be copied, since
  // both copies would release that same reference; a null object is fine, as Release ignores it.
  explicit Ref(plugin::Object* obj) : o(obj) {}
  ~Ref() { plugin::Release(o); }
};

// Reads two running counts from the plugin: native objects alive and native objects destroyed so
// far. They carry on from test to test, so callers look at differences.
void Natives(long* live, long* destroyed) {
  plugin::Proxy<void(long*, long*)>::Global("Natives( ByRef live As Integer, ByRef destroyed As Integer )")(live,
                                                                                                           destroyed);
}

TEST(Binding, ExactTextBindsAndNearMissesFail) {
  LoadTestPlugin();
  // Binding compares the whole text, here with two tabs before the parenthesis.
  auto kind = plugin::Proxy<long(plugin::Object*)>::Method("Gadget", "Kind\t\t() As Integer");
  Ref g(plugin::NewObject("Gadget"));
  EXPECT_EQ(kind(g.o), 1);

  // Each text differs from the registered one in a single respect and parses to the same
  // signature, so only the comparison of the text itself can refuse it.
  const char* nearMisses[] = {
      "Kind\t() As Integer",         // one tab fewer
      "Kind  () As Integer",         // spaces for tabs
      "Kind\t\t() as Integer",       // case of a keyword
      "Kind\t\t() As Integer ",      // trailing blank
  };
  for (const char* text : nearMisses) {
    try {
      plugin::Proxy<long(plugin::Object*)>::Method("Gadget", text);
      // Reached only if the binding did not throw.
      ADD_FAILURE() << "bound " << plugin::EscapeDeclaration(text);
    } catch (const plugin::BindError& e) {
      // The message must show the text in escaped form, or a reader could not tell one tab from
      // two.
      EXPECT_NE(std::string(e.what()).find(plugin::EscapeDeclaration(text)), std::string::npos) << e.what();
    }
  }
}

TEST(Binding, WrongSignatureOrClassFails) {
  LoadTestPlugin();
  // The text is registered, but the proxy expects a double where the method returns i64.
  EXPECT_THROW((plugin::Proxy<double(plugin::Object*)>::Method("Gadget", "Kind\t\t() As Integer")), plugin::BindError);
  EXPECT_THROW((plugin::Proxy<long(plugin::Object*)>::Method("NoSuchClass", "Kind\t\t() As Integer")),
               plugin::BindError);
  // Without its result type the text equals no registered global. The extra parentheses keep the
  // commas of the template arguments from splitting the macro's arguments.
  EXPECT_THROW((plugin::Proxy<long(long, long)>::Global("Add( a As Integer, b As Integer )")), plugin::BindError);
}

TEST(Binding, OverloadsAreToldApart) {
  LoadTestPlugin();
  // The same name is registered for Integer and for Double; the text picks the function, and the
  // template argument must agree with it.
  EXPECT_EQ((plugin::Proxy<long(long, long)>::Global("Add( a As Integer, b As Integer ) As Integer")(2, 3)), 5);
  EXPECT_DOUBLE_EQ((plugin::Proxy<double(double, double)>::Global("Add( a As Double, b As Double ) As Double")(0.5, 0.25)),
                   0.75);

  Ref g(plugin::NewObject("Gadget"));
  Vec3 v{};
  auto m1 = plugin::Proxy<long(plugin::Object*, Vec3*, double)>::Method(
      "Gadget", "Measure( ByRef v as Vec3, scale As Double ) As Integer");
  auto m2 = plugin::Proxy<long(plugin::Object*, int32_t, Vec3*, double)>::Method(
      "Gadget", "Measure( count As Int32, ByRef v as Vec3, scale As Double ) As Integer");
  // The return value and the field written through the pointer together show which overload ran: 0
  // and z = 6 for the first, 4 and x = 2 for the second.
  EXPECT_EQ(m1(g.o, &v, 2.0), 0);
  EXPECT_EQ(v.z, 6.0);
  EXPECT_EQ(m2(g.o, 4, &v, 0.5), 4);
  EXPECT_EQ(v.x, 2.0);

  // Same name, same types, different blanks: two methods.
  auto w2 = plugin::Proxy<long(plugin::Object*)>::Method("Gadget", "Width  () As Integer");
  auto w3 = plugin::Proxy<long(plugin::Object*)>::Method("Gadget", "Width   () As Integer");
  // The two texts differ by one blank, and the different results prove that they are separate
  // entries.
  EXPECT_EQ(w2(g.o), 640);
  EXPECT_EQ(w3(g.o), 641);
}

// Follows the count of destroyed natives: 1 once the Widget is built, because its constructor
// replaces Gadget's native, 2 once the Widget is gone, and 3 after a plain Gadget. Were the native
// shared by both slots deleted by both destructors, the second figure would be too high.
TEST(Objects, SubclassReplacesNativeAndEachNativeDiesOnce) {
  LoadTestPlugin();
  long live0, destroyed0, live, destroyed;
  Natives(&live0, &destroyed0);
  auto kindBase = plugin::Proxy<long(plugin::Object*)>::Method("Gadget", "Kind\t\t() As Integer");
  auto kindOwn = plugin::Proxy<long(plugin::Object*)>::Method("Widget", "Kind            () As Integer");
  {
    // The inner block ends the object's life before the counters are read again.
    Ref w(plugin::NewObject("Widget"));
    ASSERT_NE(w.o, nullptr);
    // The constructor of Gadget made one native, Widget's replaced it.
    Natives(&live, &destroyed);
    EXPECT_EQ(live - live0, 1);
    EXPECT_EQ(destroyed - destroyed0, 1);
    // A base-class method found through the subclass reaches the override.
    EXPECT_EQ(kindBase(w.o), 2);
    EXPECT_EQ(kindOwn(w.o), 2);
    // Widget's own Kind is spelled with blanks instead of tabs, so the look-up of this text misses
    // it and goes on to the superclass.
    EXPECT_EQ(plugin::FindMethod(w.o, "Kind\t\t() As Integer")->owner, plugin::FindClass("Gadget"));
    // Both slots hold the same native object.
    EXPECT_EQ(*plugin::Slot(w.o, plugin::FindClass("Gadget")), *plugin::Slot(w.o, plugin::FindClass("Widget")));
  }
  Natives(&live, &destroyed);
  // Back at the starting figure, so neither the replaced native nor its successor is left over.
  EXPECT_EQ(live, live0);
  EXPECT_EQ(destroyed - destroyed0, 2);

  {
    Ref g(plugin::NewObject("Gadget"));
    // Gadget has depth 0, so its chain is too short to contain a Widget at index 1, and Slot
    // returns null.
    EXPECT_EQ(plugin::Slot(g.o, plugin::FindClass("Widget")), nullptr) << "no Widget slot in a Gadget";
  }
  Natives(&live, &destroyed);
  EXPECT_EQ(live, live0);
  EXPECT_EQ(destroyed - destroyed0, 3);
}

// Checks that the plugin's native lives exactly as long as the host object, by watching the
// plugin's count and the runtime's own count together.
TEST(Objects, ReferenceCounts) {
  LoadTestPlugin();
  long live0, d0, live, d;
  Natives(&live0, &d0);
  const long hostObjects = plugin::LiveObjectCount();
  plugin::Object* g = plugin::NewObject("Gadget");
  EXPECT_EQ(plugin::RefCount(g), 1);
  plugin::Retain(g);
  EXPECT_EQ(plugin::RefCount(g), 2);
  plugin::Release(g);
  // Two references minus one leave the object alive, so the native must still be there.
  Natives(&live, &d);
  EXPECT_EQ(live - live0, 1) << "still referenced";
  EXPECT_EQ(plugin::LiveObjectCount(), hostObjects + 1);
  {
    plugin::Ref shared = plugin::Ref::Share(g);
    plugin::Ref copy = shared;
    // The caller's reference, the shared one and its copy make 3. Both Refs give theirs back at
    // the end of the block, which leaves the release below as the last.
    EXPECT_EQ(plugin::RefCount(g), 3);
  }
  plugin::Release(g);
  Natives(&live, &d);
  EXPECT_EQ(live, live0);
  EXPECT_EQ(plugin::LiveObjectCount(), hostObjects);
  // An unknown class gives null and not an exception, and creates nothing that would have to be
  // released.
  EXPECT_EQ(plugin::NewObject("NoSuchClass"), nullptr);
  plugin::Retain(nullptr);
  plugin::Release(nullptr);
}

TEST(Strings, CreateLockReleaseAndByRefReplace) {
  LoadTestPlugin();
  // The five bytes are g, r, the two bytes of the UTF-8 letter and a zero byte. Anything that
  // relied on a terminator would stop at four.
  plugin::String* s = plugin::NewString("gr\xC3\xBC\x00n", 5);
  size_t n = 0;
  const char* bytes = plugin::LockString(s, &n);
  EXPECT_EQ(n, 5u);
  EXPECT_EQ(std::string(bytes, n), std::string("gr\xC3\xBC\x00n", 5));
  // The terminator comes after the counted bytes and is not part of the length.
  EXPECT_EQ(bytes[n], '\0');
  plugin::UnlockString(s);
  EXPECT_EQ(plugin::StringEncoding(s), plugin::Encoding::kUTF8);
  EXPECT_EQ(plugin::LockString(nullptr, &n), std::string());
  EXPECT_EQ(n, 0u);

  Ref g(plugin::NewObject("Gadget"));
  plugin::Proxy<void(plugin::Object*, plugin::String*)>::Method("Gadget", "SetLabel( label As String )")(g.o, s);
  // Drops the test's only reference. GetLabel still delivers the text below, so the plugin cannot
  // be relying on the caller's reference.
  plugin::ReleaseString(s);

  auto get = plugin::Proxy<void(plugin::Object*, plugin::String**)>::Method("Gadget", "GetLabel( ByRef label As String )");
  plugin::String* var = plugin::NewString("old");
  plugin::String* old = var;
  // With this extra reference the old string has two, so it outlives the replacement and its count
  // can still be read; 1 afterwards means the variable gave up its share.
  plugin::RetainString(old);  // watch the old string
  get(g.o, &var);
  EXPECT_EQ(plugin::ToStdString(var), std::string("gr\xC3\xBC\x00n", 5));
  EXPECT_EQ(plugin::StringRefCount(old), 1) << "the variable released its old string";
  plugin::ReleaseString(old);
  // The variable holds the only reference to the string it received, so the single release below
  // ends it.
  EXPECT_EQ(plugin::StringRefCount(var), 1);
  plugin::ReleaseString(var);

  // A returned string arrives with one reference that belongs to the caller, who has to release
  // it.
  plugin::String* name = plugin::Proxy<plugin::String*(plugin::Object*)>::Method("Gadget", "Name() As String")(g.o);
  EXPECT_EQ(plugin::ToStdString(name), "gadget");
  EXPECT_EQ(plugin::StringRefCount(name), 1);
  plugin::ReleaseString(name);
}

TEST(Structures, ByRefAndByValue) {
  LoadTestPlugin();
  const plugin::StructureInfo* st = plugin::FindStructure("Vec3");
  ASSERT_NE(st, nullptr);
  // Compares the size registered by the plugin with this file's own Vec3, on which the pointers
  // passed below depend.
  EXPECT_EQ(st->size, sizeof(Vec3));
  ASSERT_EQ(st->fields.size(), 3u);
  // Fields are kept as the text that was registered, name and type together.
  EXPECT_EQ(st->fields[1], "Y As Double");

  Ref g(plugin::NewObject("Gadget"));
  Vec3 v{1, 2, 4};
  double sum = 0;
  // Even a structure declared by value is passed as a pointer, here to const; only the ByRef one
  // may be written through.
  auto centre = plugin::Proxy<bool(plugin::Object*, const Vec3*, double*)>::Method(
      "Gadget", "Centre( v As Vec3, ByRef sum As Double ) As Boolean");
  EXPECT_TRUE(centre(g.o, &v, &sum));
  // 1 + 2 + 4, so all three fields arrived in their places.
  EXPECT_EQ(sum, 7.0);
}

TEST(Properties, GetterSetterAndConstants) {
  LoadTestPlugin();
  // Gadget declares the property; the search starts at Widget and reaches it through the
  // superclass.
  const plugin::PropertyInfo* p = plugin::FindProperty(plugin::FindClass("Widget"), "mLevel");
  ASSERT_NE(p, nullptr);
  Ref w(plugin::NewObject("Widget"));
  // The registry stores functions without their type. These casts fit because an Integer property
  // is accepted only with a getter i64(o) and a setter v(o,i64).
  auto get = reinterpret_cast<long (*)(plugin::Object*)>(p->getter.fn);
  auto set = reinterpret_cast<void (*)(plugin::Object*, long)>(p->setter.fn);
  EXPECT_EQ(get(w.o), 7);
  set(w.o, 42);
  EXPECT_EQ(get(w.o), 42);
  // The texts come back as registered, including the tab in the second.
  EXPECT_EQ(plugin::Constants(plugin::FindClass("Gadget")), (std::vector<std::string>{"kAlpha = 1", "kBeta\t= 2"}));
}

TEST(Properties, BoundOnceByNameThroughAProxy) {
  LoadTestPlugin();
  // Declared by Gadget, reached through its subclass; names ignore case.
  auto level = plugin::PropertyProxy<long>::Bind("Widget", "MLEVEL");
  Ref w(plugin::NewObject("Widget"));
  EXPECT_EQ(level.Get(w.o), 7);
  // A negative value shows that the sign survives the way through setter and getter.
  level.Set(w.o, -3);
  EXPECT_EQ(level.Get(w.o), -3);

  // In turn: a property no class of the chain has, an unknown class, a value type that differs
  // from the Integer declared, and a proxy that was never bound to anything.
  EXPECT_THROW(plugin::PropertyProxy<long>::Bind("Widget", "mNoSuch"), plugin::BindError);
  EXPECT_THROW(plugin::PropertyProxy<long>::Bind("NoClass", "mLevel"), plugin::BindError);
  EXPECT_THROW(plugin::PropertyProxy<double>::Bind("Widget", "mLevel"), plugin::BindError);
  EXPECT_THROW(plugin::PropertyProxy<long>().Get(w.o), plugin::BindError);
}

// The host registers a class of its own; the plugin finds its method by text.
long gNotified = 0;
// Keeps the code for the test to see and answers with its double, so both directions of the call
// are used.
void Notify(plugin::Object*, long code, long* answer) {
  gNotified = code;
  *answer = code * 2;
}

TEST(HostClass, PluginCallsBackThroughDeclarationText) {
  LoadTestPlugin();
  // A registered class cannot be removed, so when the test runs twice in one process a second
  // registration would fail as a duplicate.
  if (!plugin::FindClass("TestCallback")) {
    plugin::ClassDecl c;
    c.name = "TestCallback";
    c.methods = {{"Notify_( code As Integer, ByRef answer As Integer )", plugin::Fn(Notify)}};
    ASSERT_NE(plugin::RegisterClass(c), nullptr) << plugin::LastRegistrationError();
  }
  Ref g(plugin::NewObject("Gadget"));
  auto report = plugin::Proxy<bool(plugin::Object*, long)>::Method("Gadget", "Report( code As Integer ) As Boolean");
  // Takes a plain object; the class behind it is judged only when the plugin looks for the method
  // by its text.
  auto setCallback = plugin::Proxy<void(plugin::Object*)>::Global("SetCallback( obj As Object )");

  EXPECT_FALSE(report(g.o, 5)) << "no callback object yet";
  Ref cb(plugin::NewObject("TestCallback"));
  setCallback(cb.o);
  EXPECT_TRUE(report(g.o, 21));
  // Proves that the host's own function ran, not merely that Report returned true.
  EXPECT_EQ(gNotified, 21);
  // A host object without the method: the call does not happen.
  setCallback(g.o);
  EXPECT_FALSE(report(g.o, 3));
  // Takes the callback back before the two objects are released at the end of the test, so later
  // tests start without one.
  setCallback(nullptr);
}

// A class may name, in its declarations, a class registered after it.
void TakesLater(plugin::Object*, plugin::Object*) {}
void TakesLaterByValue(plugin::Object*, const Vec3*) {}

TEST(HostClass, DeclarationsMayNameALaterClass) {
  plugin::ClassDecl first;
  first.name = "EarlyClass";
  // LaterClass is unknown here and taken for a class. That gives v(o,o), which is what the
  // function has, so the registration stands at once.
  first.methods = {{"Use( later As LaterClass )", plugin::Fn(TakesLater)}};
  ASSERT_NE(plugin::RegisterClass(first), nullptr) << plugin::LastRegistrationError();
  plugin::ClassDecl later;
  later.name = "LaterClass";
  ASSERT_NE(plugin::RegisterClass(later), nullptr);
  // The method is found by its text whether or not the later class exists; registering that class
  // changes nothing in EarlyClass.
  EXPECT_NE(plugin::FindMethod(plugin::FindClass("EarlyClass"), "Use( later As LaterClass )"), nullptr);
  // A name the function does not take as an object stays unknown.
  plugin::ClassDecl wrong;
  wrong.name = "WrongClass";
  // The function takes a structure where the guess for Unheard says object, so the signatures
  // differ and the name is reported as unknown.
  wrong.methods = {{"Use( v As Unheard )", plugin::Fn(TakesLaterByValue)}};
  EXPECT_EQ(plugin::RegisterClass(wrong), nullptr);
  EXPECT_NE(plugin::LastRegistrationError().find("unknown type \"Unheard\""), std::string::npos)
      << plugin::LastRegistrationError();
}

TEST(Loading, Errors) {
  struct Case {
    const char* path;
    const char* expect;  // part of the message
  };
  // Each library fails at another step: no entry symbol, a second class of the same name, a
  // signature that does not fit, and a file that dlopen cannot find.
  const Case cases[] = {
      {NO_ENTRY_PLUGIN, "no PluginEntry"},
      {BAD_DUPLICATE_PLUGIN, "duplicate class \"Twice\""},
      {BAD_SIGNATURE_PLUGIN, "Zero() As Integer"},
      {"/nonexistent/libNothing.so", "libNothing.so: cannot be loaded"},
  };
  for (const auto& c : cases) {
    std::string error = Load(c.path);
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.path << ": " << error;
  }
  // The first registration of Twice had succeeded, but it was only pending and went with the rest
  // of the failed load.
  EXPECT_EQ(plugin::FindClass("Twice"), nullptr) << "nothing of a failed load stays";
  EXPECT_EQ(plugin::FindClass("Liar"), nullptr);

  // A file that is not a shared object at all.
  const test_world::TempPath text("not-a-plugin-" + std::to_string(getpid()) + ".so");
  std::ofstream(text.path()) << "just text\n";
  EXPECT_NE(Load(text.path().c_str()).find("not-a-plugin-" + std::to_string(getpid()) + ".so: cannot be loaded"), std::string::npos);
}

TEST(Loading, UnknownStructureUntilItsLibraryIsLoaded) {
  // The library's function takes a structure, so Vec3 cannot be passed off as a class to be
  // registered later, and the load fails.
  std::string error = Load(NEEDS_VEC3_PLUGIN);
  EXPECT_NE(error.find("unknown type \"Vec3\""), std::string::npos) << error;
  EXPECT_EQ(plugin::FindClass("Reader"), nullptr);
  LoadTestPlugin();
  // The same library loads now that Vec3 is registered, because a failed load is not remembered as
  // loaded and its entry runs again.
  EXPECT_EQ(Load(NEEDS_VEC3_PLUGIN), "");
  EXPECT_NE(plugin::FindClass("Reader"), nullptr);
  // Found by its canonical path, so the entry is not run a second time, which would fail on
  // duplicate names.
  EXPECT_EQ(Load(TEST_PLUGIN), "") << "loading again is harmless";
}

// The build tree lays the plugin libraries beside the runtime, as an installed
// tree does.
TEST(Loading, BareNamesComeFromThePluginFolder) {
  // PluginFolder resolves links as well, so both sides have to be canonical to be equal.
  const std::filesystem::path plugin = std::filesystem::canonical(TEST_PLUGIN);
  EXPECT_EQ(plugin::PluginFolder(), plugin.parent_path().string());
  EXPECT_EQ(Load(plugin.filename().c_str()), "");
  EXPECT_NE(plugin::FindClass("Gadget"), nullptr);
  const std::string error = Load("libNoSuchPlugin.so");
  // The full path in the message shows that the bare name was looked for in the plugin folder and
  // not along the system's search path.
  EXPECT_NE(error.find(plugin::PluginFolder() + "/libNoSuchPlugin.so"), std::string::npos) << error;
}

TEST(Declarations, Parsing) {
  struct Case {
    const char* text;
    // Adds the leading "o" for the object the method is called on, as a comparison of the true and
    // false cases shows.
    bool method;
    const char* signature;  // "" expects an error
  };
  // Between them the cases cover runs of blanks and tabs, keywords in either case, ByRef codes,
  // structures by reference (R) and by value (V), and defaults that are dropped from the
  // signature.
  const Case cases[] = {
      {"ReadXYZ             ( ByRef color as XYZColor, display As Integer, darkCounts As Integer ) As Integer", true,
       "i64(o,R,i64,i64)"},
      {"SetSamples\t\t( num as Int32, gra as Ptr ) As Integer", true, "i64(o,i32,p)"},
      {"GetFlags_UINT8\t\t( selector as Integer, ByRef val as UInt8 ) As Integer", true, "i64(o,i64,&u8)"},
      {"StayAwake() As UInteger", false, "u64()"},
      {"SetProfileForDisplay(path As String, displayID_CGDirectDisplayID As Uint32 ) As Boolean", false, "b(s,u32)"},
      {"GetPortName\t( ByRef a As String )", true, "v(o,&s)"},
      {"SaveCurveFile( gamma As Widget ) As Integer", true, "i64(o,o)"},
      {"SetCorrectedBlack( color as XYZColor )", true, "v(o,V)"},
      {"ApplyCorrection( reportErrors As Integer, includeLuminance As Integer = 0 ) As Integer", true,
       "i64(o,i64,i64)"},
      {"Pick( a As Double =0.5 )", true, "v(o,f64)"},
      {"Broken( a As Integer = )", true, ""},
      {"Broken( a As )", true, ""},
      {"NoParens As Integer", true, ""},
      {"Odd( a As Whatever )", true, ""},
  };
  // Knows just two names, so the parser is tested apart from the registry, whose own lookup would
  // accept an unknown name as a class for the time being.
  auto lookup = [](std::string_view name, void*) {
    if (name == "XYZColor") return plugin::TypeKind::kStructure;
    if (name == "Widget") return plugin::TypeKind::kClass;
    return plugin::TypeKind::kUnknown;
  };
  for (const auto& c : cases) {
    auto p = plugin::ParseDeclaration(c.text, c.method, lookup, nullptr);
    // A first character of zero is the empty signature, that is, a case that must fail.
    if (*c.signature) {
      EXPECT_EQ(p.error, "") << c.text;
      EXPECT_EQ(p.signature, c.signature) << c.text;
    } else {
      EXPECT_NE(p.error, "") << c.text;
    }
  }
}

// plugin-dump runs in a fresh process, so the registrations are only the plugin's.
std::string Dump(const std::string& library) {
  const test_world::TempPath out("dump-" + std::to_string(getpid()) + ".txt");
  // The shell sends the listing to a file, which is read back whole once the program has ended.
  std::string cmd = std::string(PLUGIN_DUMP) + " " + library + " > " + out.path();
  // The text returned here can equal no real listing, so a failed run shows up in the comparison
  // of the caller.
  if (std::system(cmd.c_str()) != 0) return "plugin-dump failed";
  std::ifstream in(out.path());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Dump, ListsTheTestPluginExactly) {
  const std::string got = Dump(TEST_PLUGIN);
  // The bare file name must find the same library through the plugin folder and give the same
  // listing as the full path.
  EXPECT_EQ(Dump(std::filesystem::path(TEST_PLUGIN).filename().string()), got);
  // The order is that of registration, and tabs appear as \t. Size 24 is three doubles, and slot 8
  // is the size of a pointer, so the text holds for 64-bit builds.
  EXPECT_EQ(got,
            "structure Vec3 (X As Double; Y As Double; Z As Double) size=24\n"
            "class Gadget super= slot=8\n"
            "property Gadget mLevel As Integer group=\"\"\n"
            "method Gadget Kind\\t\\t() As Integer\n"
            "method Gadget Measure( ByRef v as Vec3, scale As Double ) As Integer\n"
            "method Gadget Measure( count As Int32, ByRef v as Vec3, scale As Double ) As Integer\n"
            "method Gadget SetLabel( label As String )\n"
            "method Gadget GetLabel( ByRef label As String )\n"
            "method Gadget Name() As String\n"
            "method Gadget Width  () As Integer\n"
            "method Gadget Width   () As Integer\n"
            "method Gadget Report( code As Integer ) As Boolean\n"
            "method Gadget Centre( v As Vec3, ByRef sum As Double ) As Boolean\n"
            "constant Gadget kAlpha = 1\n"
            "constant Gadget kBeta\\t= 2\n"
            "class Widget super=Gadget slot=8\n"
            "method Widget Kind            () As Integer\n"
            "global Utility SetCallback( obj As Object )\n"
            "global Utility Natives( ByRef live As Integer, ByRef destroyed As Integer )\n"
            "global Maths Add( a As Integer, b As Integer ) As Integer\n"
            "global Maths Add( a As Double, b As Double ) As Double\n");
}

TEST(Dump, FailingLibraryIsNamed) {
  // The new process has no Vec3 registered, so the load must fail there even if this process has
  // loaded the test plugin. Only the exit status is looked at.
  std::string cmd = std::string(PLUGIN_DUMP) + " " + NEEDS_VEC3_PLUGIN + " 2>/dev/null >/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
}

}  // namespace
