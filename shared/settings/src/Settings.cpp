#include "settings/Settings.h"

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/http.h"
#include "fw/json.h"
#include "sim/sim.h"

namespace settings {
namespace {

std::string& TestFile() {
  static std::string path;
  return path;
}

[[noreturn]] void Fail(const std::string& path, const std::string& fault) {
  throw fw::IOException("settings file " + path + ": " + fault);
}

}  // namespace

std::string FilePath() {
  if (!TestFile().empty()) return TestFile();
  if (sim::Enabled() && !sim::Active().settings.empty()) return sim::Active().settings;
  return fw::GetSpecialFolder(fw::SpecialFolder::Resources).Child("settings.json").Path();
}

void UseFile(const std::string& path) { TestFile() = path; }

std::optional<std::string> Value(const std::string& name) {
  const std::string path = FilePath();
  std::optional<std::string> text = fw::ReadFile(path);
  if (!text) return std::nullopt;
  fw::JSONItem root;
  try {
    root = fw::JSONItem::Parse(*text);
  } catch (const fw::JSONException& e) {
    Fail(path, std::string("not JSON (") + e.what() + ")");
  }
  if (root.IsArray()) Fail(path, "expected an object of texts");
  if (!root.HasKey(name)) return std::nullopt;
  fw::Variant v = root.Value(name);
  if (v.GetType() != fw::Variant::Type::Text) Fail(path, "\"" + name + "\" must be a text");
  std::string value = v.StringValue();
  if (value.empty()) return std::nullopt;
  return value;
}

void AllowLoopbackServersUnderSimulation(const std::vector<const char*>& names) {
  if (!sim::Enabled()) return;
  const std::string prefix = "http://127.0.0.1:";
  for (const char* name : names) {
    const std::string address = Value(name).value_or("");
    if (address.rfind(prefix, 0) != 0) continue;
    fw::AllowPlainHTTP(address.substr(0, address.find('/', prefix.size())));
  }
}

}  // namespace settings
