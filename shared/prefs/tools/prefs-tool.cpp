// prefs-tool FILE get KEY | FILE set KEY VALUE
//
// Reads or sets one value of a preference file through the store itself
// (a plain Preferences on FILE: no defaults, no forced values). Prints the
// value for get, which only reads: FILE is never written, not even when it
// is damaged (the next set keeps its ".bad" copy). Exit status 0, or 1 with
// one line on standard error: bad arguments, a key that is no element name,
// or any message the store showed (the store's multi-line messages are
// joined with "; ").
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/services.h"
#include "prefs/Preferences.h"

namespace {

// Collects the store's messages instead of showing them.
class CollectedMessages : public fw::MessageBoxService {
 public:
  int Show(const fw::MessageBoxRequest& request) override {
    std::string line;
    for (char c : request.message) {
      if (c == '\n' || c == '\r') {
        if (!line.empty() && line.back() != ' ') line += "; ";
      } else {
        line += c;
      }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
    messages.push_back(line);
    return request.defaultButton;
  }
  std::vector<std::string> messages;
};

int Fail(const std::string& line) {
  std::cerr << "prefs-tool: " << line << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool get = args.size() == 3 && args[1] == "get";
  const bool set = args.size() == 4 && args[1] == "set";
  if (!get && !set) return Fail("usage: prefs-tool FILE get KEY | FILE set KEY VALUE");
  const fw::FolderItem file(args[0]);
  if (get && !file.Exists()) return Fail("no such file: " + args[0]);
  if (!file.Parent().IsFolder()) return Fail("no such folder: " + file.Parent().Path());

  auto messages = std::make_shared<CollectedMessages>();
  fw::SetMessageBoxService(messages);
  std::string value;
  try {
    if (get) {
      Preferences store(file, Preferences::DeferOpen{});
      value = store.GetValue(args[2]);
    } else {
      Preferences store(file);
      store.SetValue(args[2], args[3], true);
    }
  } catch (const fw::RuntimeException& e) {
    return Fail(e.what());
  }
  if (!messages->messages.empty()) return Fail(messages->messages.front());
  if (get) std::cout << value << "\n";
  std::cout.flush();
  return std::cout ? 0 : 1;
}
