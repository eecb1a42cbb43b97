// The scripted callback class: each object keeps its answers in its slot.
#include "plugin_testing/callback.h"

namespace plugin_testing {
namespace {

// Set by Register and null until then. It selects which slot of an object holds the answers, so
// the functions below depend on it.
const plugin::ClassInfo* gClass = nullptr;

CallbackAnswers* AnswersOf(plugin::Object* self) { return plugin::SlotAs<CallbackAnswers>(self, gClass); }

// Runs as the class destructor when the last reference goes, and frees the answers that
// NewCallback put in the slot.
void Destroy(plugin::Object* self) {
  void** slot = plugin::Slot(self, gClass);
  if (!slot) return;
  delete static_cast<CallbackAnswers*>(*slot);
  *slot = nullptr;
}

void GetPrefsVal(plugin::Object* self, long id, long* val) {
  if (CallbackAnswers* a = AnswersOf(self); a && a->prefs) a->prefs(id, val);
}
void GetIntegerVal(plugin::Object* self, long id, long* val) {
  if (CallbackAnswers* a = AnswersOf(self); a && a->integer) a->integer(id, val);
}
void GetStringVal(plugin::Object* self, long id, plugin::String** val) {
  CallbackAnswers* a = AnswersOf(self);
  if (!a || !a->text) return;
  // AssignString takes over the one reference of the new string and releases what the variable
  // held, so nothing is released here.
  if (std::optional<std::string> text = a->text(id)) plugin::AssignString(val, plugin::NewString(*text));
}
// Common end of both error reports. The file text is copied into the Report, so a test may keep
// the report after the call and after the strings are gone.
void Tell(plugin::Object* self, std::string message, long err, plugin::String* file, long line, long fatal,
          long info) {
  CallbackAnswers* a = AnswersOf(self);
  if (!a || !a->report) return;
  a->report(Report{std::move(message), err, line, fatal, info, plugin::ToStdString(file), plugin::StringEncoding(file)});
}
void DisplayError(plugin::Object* self, plugin::String* m, long err, plugin::String* f, long line, long fatal,
                  long info) {
  Tell(self, plugin::ToStdString(m), err, f, line, fatal, info);
}
void DisplayStrError(plugin::Object* self, long id, long err, plugin::String* f, long line, long fatal, long info) {
  Tell(self, "#" + std::to_string(id), err, f, line, fatal, info);
}

void Register() {
  // Lets each New function call this first: registering the same names a second time would be
  // refused as duplicates.
  if (gClass) return;
  plugin::ClassDecl c;
  c.name = "ScriptedCallback";
  c.destructor = Destroy;
  // The libraries find these methods by their exact text, so blanks and case matter as much as the
  // types. Each text must also parse to the signature of its function, or the whole class is
  // refused.
  c.methods = {
      {"GetPrefsVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetPrefsVal)},
      {"GetIntegerVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetIntegerVal)},
      {"GetStringVal_( ID As Integer, ByRef val As String )", plugin::Fn(GetStringVal)},
      {"DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, "
       "infoID As Integer )",
       plugin::Fn(DisplayError)},
      {"DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, "
       "infoID As Integer )",
       plugin::Fn(DisplayStrError)},
  };
  // Null if the class was refused; the next call then tries again.
  gClass = plugin::RegisterClass(c);
  plugin::ClassDecl bare;
  bare.name = "BareCallback";
  plugin::RegisterClass(bare);
}

}  // namespace

plugin::Object* NewCallback(CallbackAnswers answers) {
  Register();
  plugin::Object* o = plugin::NewObject("ScriptedCallback");
  // The class has no constructor, so the slot is null until it is filled here. If the object could
  // not be made, Slot gives null and no answers are allocated.
  if (void** slot = plugin::Slot(o, gClass)) *slot = new CallbackAnswers(std::move(answers));
  return o;
}

plugin::Object* NewBareObject() {
  Register();
  return plugin::NewObject("BareCallback");
}

std::function<void(long, long*)> VersionAnswer(long version) {
  return [version](long id, long* val) { *val = id == 0 ? version : -777; };
}

std::function<void(long, long*)> PrefsAnswer(const std::map<long, long>& prefs) {
  // Captures the address of the map and not a copy, which is how later changes in the test show up
  // in the answers.
  return [table = &prefs](long id, long* val) {
    if (auto it = table->find(id); it != table->end()) *val = it->second;
  };
}

std::function<std::optional<std::string>(long)> TextAnswer(const std::map<long, std::string>& texts) {
  return [table = &texts](long id) -> std::optional<std::string> {
    auto it = table->find(id);
    // Tells "no entry" from an empty text: nullopt leaves the caller's variable as it was, whereas
    // "" replaces it.
    if (it == table->end()) return std::nullopt;
    return it->second;
  };
}

}  // namespace plugin_testing
