#include "fw/services.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "services_internal.h"

namespace fw {
namespace {

template <class T>
struct Slot {
  std::shared_ptr<T> current;
  T& Get(std::shared_ptr<T> (*makeReal)()) {
    if (!current) current = makeReal();
    return *current;
  }
};

Slot<MessageBoxService>& MessageSlot() { static Slot<MessageBoxService> s; return s; }
Slot<SoundService>& SoundSlot() { static Slot<SoundService> s; return s; }
Slot<WorkspaceService>& WorkspaceSlot() { static Slot<WorkspaceService> s; return s; }
Slot<InputStateService>& InputSlot() { static Slot<InputStateService> s; return s; }

}  // namespace

MessageBoxService& MessageBoxes() { return MessageSlot().Get(&detail::MakeRealMessageBoxService); }
SoundService& Sounds() { return SoundSlot().Get(&detail::MakeRealSoundService); }
WorkspaceService& Workspace() { return WorkspaceSlot().Get(&detail::MakeRealWorkspaceService); }
InputStateService& InputState() { return InputSlot().Get(&detail::MakeRealInputStateService); }

void SetMessageBoxService(std::shared_ptr<MessageBoxService> s) { MessageSlot().current = std::move(s); }
void SetSoundService(std::shared_ptr<SoundService> s) { SoundSlot().current = std::move(s); }
void SetWorkspaceService(std::shared_ptr<WorkspaceService> s) { WorkspaceSlot().current = std::move(s); }
void SetInputStateService(std::shared_ptr<InputStateService> s) { InputSlot().current = std::move(s); }

void MsgBox(const std::string& text) {
  MessageBoxRequest r;
  r.message = text;
  MessageBoxes().Show(r);
}

int ShowMessageBox(const MessageBoxRequest& request) { return MessageBoxes().Show(request); }
void Beep() { Sounds().Beep(); }

// --- scripted backend ------------------------------------------------------------

std::shared_ptr<ScriptedServices> ScriptedServices::Install() {
  auto s = std::make_shared<ScriptedServices>();
  SetMessageBoxService(s);
  SetSoundService(s);
  SetWorkspaceService(s);
  SetInputStateService(s);
  return s;
}

void ScriptedServices::Uninstall() {
  SetMessageBoxService(nullptr);
  SetSoundService(nullptr);
  SetWorkspaceService(nullptr);
  SetInputStateService(nullptr);
}

void ScriptedServices::QueueAnswer(int button) { answers_.push_back(Answer{button, ""}); }
void ScriptedServices::QueueAnswer(const std::string& caption) { answers_.push_back(Answer{-1, caption}); }

void ScriptedServices::Record(TranscriptEntry e) {
  if (!transcriptFile_.empty()) {
    nlohmann::json line = {{"kind", e.kind}, {"text", e.text}, {"details", e.details}};
    std::ofstream out(transcriptFile_, std::ios::app);
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  transcript_.push_back(std::move(e));
}

int ScriptedServices::Show(const MessageBoxRequest& request) {
  std::vector<std::string> buttons = request.buttons.empty() ? std::vector<std::string>{"OK"} : request.buttons;
  const int count = static_cast<int>(buttons.size());
  int chosen = std::clamp(request.defaultButton, 0, count - 1);
  std::string how = "default";
  if (!answers_.empty()) {
    Answer a = answers_.front();
    answers_.pop_front();
    if (a.caption.empty() && a.index >= 0 && a.index < count) {
      chosen = a.index;
      how = "scripted";
    } else if (a.caption.empty() && a.index == -1 && request.cancelButton >= 0) {
      chosen = request.cancelButton;  // -1 stands for closing the box
      how = "closed";
    } else {
      auto it = std::find(buttons.begin(), buttons.end(), a.caption);
      if (!a.caption.empty() && it != buttons.end()) {
        chosen = static_cast<int>(it - buttons.begin());
        how = "scripted";
      } else {
        how = "default (scripted answer did not match: " + (a.caption.empty() ? std::to_string(a.index) : a.caption) + ")";
      }
    }
  }
  TranscriptEntry e{"message", request.message, {}};
  if (!request.title.empty()) e.details.push_back("title: " + request.title);
  if (!request.explanation.empty()) e.details.push_back("explanation: " + request.explanation);
  std::string list;
  for (const auto& b : buttons) list += (list.empty() ? "" : "|") + b;
  e.details.push_back("buttons: " + list);
  e.details.push_back("answer: " + (chosen >= 0 && chosen < count ? buttons[chosen] : std::to_string(chosen)) + " (" + how + ")");
  Record(std::move(e));
  return chosen;
}

void ScriptedServices::Beep() { Record({"beep", "", {}}); }
void ScriptedServices::PlaySound(const std::string& name) { Record({"sound", name, {}}); }
void ScriptedServices::Speak(const std::string& text, bool interrupt) {
  Record({"speech", text, {interrupt ? "interrupt" : "queue"}});
}
bool ScriptedServices::OpenURL(const std::string& url) {
  Record({"url", url, {}});
  return urlOpens;
}
bool ScriptedServices::Reveal(const std::string& path) {
  Record({"reveal", path, {}});
  return true;
}
bool ScriptedServices::Launch(const std::string& program, const std::vector<std::string>& arguments) {
  Record({"launch", program, arguments});
  return launchSucceeds;
}
bool ScriptedServices::Notify(const std::string& title, const std::string& body) {
  Record({"notification", title, {body}});
  return true;
}
uint64_t ScriptedServices::BeginKeepAwake(const std::string& reason) {
  uint64_t id = nextKeepAwake_++;
  Record({"keep-awake", reason, {std::to_string(id)}});
  return id;
}
void ScriptedServices::EndKeepAwake(uint64_t id) { Record({"keep-awake-end", std::to_string(id), {}}); }
bool ScriptedServices::IsKeyDown(int keyCode) {
  return std::find(keysDown.begin(), keysDown.end(), keyCode) != keysDown.end();
}
void ScriptedServices::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  Record({"clipboard", text, {}});
}

}  // namespace fw
