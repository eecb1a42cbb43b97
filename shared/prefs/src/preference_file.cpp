// The preference file format: the value forms, the element walk that reads a
// document, the builder that writes one, and the failure messages.
#include "preference_file.h"

#include <cmath>
#include <limits>
#include <vector>

#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/xml.h"
#include "prefs/Preferences.h"
#include "prefs/Utils.h"

namespace prefs_file {
namespace {

constexpr const char* kLineEnd = "\n";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kLineEnd;
  return text;
}

}  // namespace

std::string TextFromBoolean(bool value) { return value ? "True" : "False"; }

std::string TextFromInteger(int64_t value) { return std::to_string(value); }

std::string TextFromDouble(double value) { return fw::DoubleToText(value); }

bool BooleanFromText(const std::string& text) {
  if (text.size() != 4) return false;
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "true";
}

int64_t IntegerFromText(const std::string& text) {
  const double v = std::trunc(fw::Val(text));
  if (std::isnan(v)) return 0;
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  if (v <= kMin) return std::numeric_limits<int32_t>::min();
  if (v >= kMax) return std::numeric_limits<int32_t>::max();
  return static_cast<int64_t>(v);
}

double DoubleFromText(const std::string& text) { return fw::Val(text); }

ReadOutcome ReadText(const std::string& text, fw::Dictionary& store) {
  ReadOutcome outcome;
  fw::XmlDocument document;  // step 3
  try {
    outcome.where = 4;
    document.LoadXml(text);
    outcome.where = 5;
    Preferences::ReadFields(store, document.DocumentElement());
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const fw::RuntimeException& e) {
    outcome.ok = false;
    outcome.err = e.ErrorNumber();
  }
  return outcome;
}

std::optional<std::string> WriteText(const fw::Dictionary& store, std::string& failure) {
  fw::XmlDocument document;
  if (!Preferences::WriteFields(store, document, failure)) return std::nullopt;
  std::string text = document.ToString();
  // The reader normalises line ends, so a carriage return in a value is
  // written as a character reference to come back as itself. Raw CRs in the
  // output can only stem from values: names never hold one.
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\r') escaped += "&#13;";
    else escaped += c;
  }
  return escaped;
}

std::string ReadPrefsMessage(int err, int where, const std::string& name) {
  return Lines({"Preferences.ReadPrefs", "err=" + std::to_string(err), "what=", "where=" + std::to_string(where),
                "name=" + name});
}

std::string WriteFieldsMessage(int err, int where) {
  return Lines({"Preferences.WriteFields", "err=" + std::to_string(err), "what=", "where=" + std::to_string(where)});
}

std::string WritePrefsMessage(int err, int where, const std::string& name) {
  return Lines({"Preferences.WritePrefs", "err=" + std::to_string(err), "what=", "where=" + std::to_string(where),
                "name=" + name});
}

}  // namespace prefs_file

// --- the element walk and the builder ---------------------------------------------

namespace {

// The node after `n` in document order once `n`'s own children are done,
// staying below `top`; null at the end.
fw::XmlNode Following(fw::XmlNode n, const fw::XmlNode& top) {
  while (!n.IsNull() && !(n == top)) {
    fw::XmlNode sibling = n.NextSibling();
    if (!sibling.IsNull()) return sibling;
    n = n.Parent();
  }
  return {};
}

}  // namespace

void Preferences::ReadFields(fw::Dictionary& store, const fw::XmlNode& node) {
  // Document order, as a recursive walk would go, but without recursion: a
  // deeply nested file cannot exhaust the stack. Every text node sets the
  // entry named after its parent element, so later occurrences win and text
  // directly inside the root lands under "Preferences".
  if (node.IsNull()) return;
  for (fw::XmlNode current = node.FirstChild(); !current.IsNull();) {
    if (current.GetType() == fw::XmlNode::Type::Text) store.SetValue(current.Parent().Name(), current.Value());
    fw::XmlNode child = current.FirstChild();
    current = child.IsNull() ? Following(current, node) : child;
  }
}

bool Preferences::WriteFields(const fw::Dictionary& store, fw::XmlDocument& document, std::string& failure) {
  int where = 1;
  try {
    fw::XmlNode root = document.AppendChild(document.CreateElement("Preferences"));
    // The display-analysis application writes the main application's name.
    root.SetAttribute("App", Utils::GetMainApplicationName());
    where = static_cast<int>(store.Count()) + 1;
    const std::vector<fw::Variant> keys = store.Keys();
    const std::vector<fw::Variant> values = store.Values();
    // No yield between entries: this runs under the file's exclusive lock,
    // with the store's section open. A handler run by a yield on the main
    // thread that writes the same file would wait for a lock its own stack
    // holds, for ever; one that sets a value of this store would change the
    // store behind these copies and its value would never reach the file.
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string key = keys[i].StringValue();
      if (!IsKeyName(key)) throw fw::XMLException("\"" + key + "\" is not an element name");
      // One element a line for whoever reads the file; the reader ignores
      // whitespace-only text.
      root.AppendChild(document.CreateTextNode("\n"));
      fw::XmlNode element = root.AppendChild(document.CreateElement(key));
      const std::string value = values[i].StringValue();
      if (!value.empty()) element.AppendChild(document.CreateTextNode(value));
    }
    root.AppendChild(document.CreateTextNode("\n"));
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const fw::RuntimeException& e) {
    failure = prefs_file::WriteFieldsMessage(e.ErrorNumber(), where);
    return false;
  }
  return true;
}

bool Preferences::IsKeyName(std::string_view key) {
  // The ASCII rules of XML names; bytes past ASCII are taken as they come,
  // as the reader takes them, so every key a file yields can be written back.
  if (key.empty()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
    const bool inner = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!start && !(inner && i > 0)) return false;
  }
  return true;
}
