#include "host_callback.h"

namespace testing_host {
namespace {

void GetPrefsVal(plugin::Object*, long id, long* val) { *val = id == 0 ? State().prefs : -888; }
void GetIntegerVal(plugin::Object*, long id, long* val) { *val = id == 0 ? 3010200 : -777; }
void GetStringVal(plugin::Object*, long id, plugin::String** val) {
  auto it = State().texts.find(id);
  if (it != State().texts.end()) plugin::AssignString(val, plugin::NewString(it->second));
}
void DisplayErrorCB(plugin::Object*, plugin::String* m, long err, plugin::String* f, long line, long fatal, long info) {
  State().reports.push_back(
      {plugin::ToStdString(m), err, line, fatal, info, plugin::ToStdString(f), plugin::StringEncoding(f)});
}
void DisplayStrErrorCB(plugin::Object*, long id, long err, plugin::String* f, long line, long fatal, long info) {
  State().reports.push_back(
      {"#" + std::to_string(id), err, line, fatal, info, plugin::ToStdString(f), plugin::StringEncoding(f)});
}

}  // namespace

Callback& State() {
  static Callback state;
  return state;
}

plugin::Object* NewCallback(bool withMethods) {
  static bool registered = false;
  if (!registered) {
    registered = true;
    plugin::ClassDecl c;
    c.name = "RB_Access";
    c.methods = {
        {"GetPrefsVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetPrefsVal)},
        {"GetIntegerVal_( ID As Integer, ByRef val As Integer )", plugin::Fn(GetIntegerVal)},
        {"GetStringVal_( ID As Integer, ByRef val As String )", plugin::Fn(GetStringVal)},
        {"DisplayError_( message As String, err As Integer, file As String, line As Integer, fatal As Integer, "
         "infoID As Integer )",
         plugin::Fn(DisplayErrorCB)},
        {"DisplayStrError_( ID As Integer, err As Integer, file As String, line As Integer, fatal As Integer, "
         "infoID As Integer )",
         plugin::Fn(DisplayStrErrorCB)},
    };
    plugin::RegisterClass(c);
    plugin::ClassDecl bare;
    bare.name = "BareCallback";
    plugin::RegisterClass(bare);
  }
  return plugin::NewObject(withMethods ? "RB_Access" : "BareCallback");
}

}  // namespace testing_host
