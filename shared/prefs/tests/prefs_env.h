#pragma once

// Every preference test runs in a fresh configuration folder of its own
// ($XDG_CONFIG_HOME), with a fresh application folder for the fallback and
// the scripted message boxes, whose transcript the test reads.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/services.h"
#include "fw/xml.h"

namespace prefs_test {

// A test name from any text: letters and digits kept, the rest "_", after
// the case's index so that names stay unique.
inline std::string CaseName(size_t index, const std::string& text) {
  std::string name = std::to_string(index) + "_";
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

class TempFolder {
 public:
  TempFolder() {
    char tmpl[] = "/tmp/prefs-test-XXXXXX";
    path_ = mkdtemp(tmpl);
  }
  ~TempFolder() { fw::FolderItem(path_).DeleteTree(); }
  const std::string& Path() const { return path_; }
  fw::FolderItem Item() const { return fw::FolderItem(path_); }

 private:
  std::string path_;
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config_.Path().c_str(), 1);
    fw::SetApplicationFolders(application_.Path(), "");
    services_ = fw::ScriptedServices::Install();
  }
  void TearDown() override {
    fw::ScriptedServices::Uninstall();
    fw::SetApplicationFolders("", "");
    unsetenv("XDG_CONFIG_HOME");
  }

  // base/company/application/name
  std::string PathOf(const std::string& company, const std::string& application,
                     const std::string& name = "Preferences.xml") const {
    return config_.Path() + "/" + company + "/" + application + "/" + name;
  }
  std::string MainFile() const { return PathOf("Morvaleen", "Tavrel X2"); }
  std::string UtilityFile() const { return PathOf("Morvaleen", "TavrelUtility"); }

  // Writes a file where the store will look, creating the folders.
  static void Put(const std::string& path, const std::string& content) {
    fw::FolderItem(path).Parent().CreateFolders();
    fw::WriteFileAtomically(path, content);
  }
  static std::string Get(const std::string& path) { return fw::ReadFile(path).value_or("<missing>"); }

  // The texts of the message boxes shown so far.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& e : services_->Transcript())
      if (e.kind == "message") texts.push_back(e.text);
    return texts;
  }

  // (element name, text) of the root's element children, in file order.
  static std::vector<std::pair<std::string, std::string>> Elements(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> out;
    fw::XmlDocument doc = fw::XmlDocument::Parse(Get(path));
    for (fw::XmlNode n = doc.DocumentElement().FirstChild(); !n.IsNull(); n = n.NextSibling()) {
      if (n.GetType() != fw::XmlNode::Type::Element) continue;
      fw::XmlNode text = n.FirstChild();
      out.emplace_back(n.Name(), text.IsNull() ? "" : text.Value());
    }
    return out;
  }
  static std::optional<std::string> Element(const std::string& path, const std::string& key) {
    for (const auto& [name, value] : Elements(path))
      if (name == key) return value;
    return std::nullopt;
  }

  TempFolder config_;
  TempFolder application_;
  std::shared_ptr<fw::ScriptedServices> services_;
};

}  // namespace prefs_test
