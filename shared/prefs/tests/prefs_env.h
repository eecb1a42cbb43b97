#pragma once

// Every preference test runs in a sandbox of its own (sim_testing/sandbox.h):
// a fresh configuration folder ($XDG_CONFIG_HOME, made at the start) and a
// fresh application folder for the fallback inside it, kept when the test
// failed, and the scripted message boxes, whose transcript the test reads.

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
#include "sim_testing/sandbox.h"
#include "test_world/temp_path.h"

namespace prefs_test {

// A test name from any text: letters and digits kept, the rest "_", after
// the case's index so that names stay unique.
inline std::string CaseName(size_t index, const std::string& text) {
  std::string name = std::to_string(index) + "_";
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// A fresh folder of its own, removed afterwards; or a folder made inside a
// sandbox, which the sandbox removes (or keeps).
class TempFolder {
 public:
  TempFolder() : owned_(std::make_unique<test_world::TempFolder>("prefs-test")), path_(owned_->path()) {}
  explicit TempFolder(std::string path) : path_(std::move(path)) { fw::FolderItem(path_).CreateFolders(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  fw::FolderItem Item() const { return fw::FolderItem(path_); }

 private:
  std::unique_ptr<test_world::TempFolder> owned_;
  std::string path_;
};

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::SetApplicationFolders(application_.Path(), "");
    services_ = fw::ScriptedServices::Install();
  }
  void TearDown() override {
    fw::ScriptedServices::Uninstall();
    fw::SetApplicationFolders("", "");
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

  sim_testing::Sandbox sandbox_;
  TempFolder config_{sandbox_.ConfigFolder()};
  TempFolder application_{sandbox_.Folder() + "/application"};
  std::shared_ptr<fw::ScriptedServices> services_;
};

}  // namespace prefs_test
