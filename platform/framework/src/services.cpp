/*
 * Picks the backend behind each desktop service and holds the scripted backend that can stand in
 * for all of them. A service has one process-wide slot; its accessor fills an empty slot on use,
 * in a simulation from the scripted backend where that applies and otherwise with the real one,
 * then returns what the slot holds. A service set beforehand therefore wins. The scripted backend
 * is one object behind many interfaces: it answers message boxes from a queue and notes calls in a
 * single transcript. Status items reach it through hosts, and either side may go away first.
 */
#include "fw/services.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "fw/events.h"
#include "services_internal.h"
#include "ui_internal.h"
#include "sim/sim.h"

namespace fw {
namespace {

// The scripted backend a simulation description drives: a message box with
// no queued answer gets the description's answer for its text.
class DescriptionServices : public ScriptedServices {
 public:
  // The description's answer goes through the base class's queue, so it is matched against the
  // button captions and recorded like a queued one. An answer already queued goes first, and an
  // empty description answer leaves the queue empty, so the box takes its default button.
  int Show(const MessageBoxRequest& request) override {
    if (PendingAnswers() == 0) {
      std::string answer = sim::DialogAnswerFor(request.message);
      if (!answer.empty()) QueueAnswer(answer);
    }
    return ScriptedServices::Show(request);
  }

 protected:
  // Unlike in Show, the description's answer is returned directly and never enters the queue.
  // Dialog answers already pending take precedence.
  std::optional<std::string> NextDialogAnswer(const std::string& text) override {
    if (PendingDialogAnswers() == 0) {
      std::string answer = sim::DialogAnswerFor(text);
      if (!answer.empty()) return answer;
    }
    return ScriptedServices::NextDialogAnswer(text);
  }
};

// Each slot is a function-local static, built at its first use, so a setter works even during
// static initialization. Null means that no backend has been chosen yet; the reference lets
// callers assign the slot.
std::shared_ptr<MessageBoxService>& MessageSlot() { static std::shared_ptr<MessageBoxService> s; return s; }
std::shared_ptr<SoundService>& SoundSlot() { static std::shared_ptr<SoundService> s; return s; }
std::shared_ptr<WorkspaceService>& WorkspaceSlot() { static std::shared_ptr<WorkspaceService> s; return s; }
std::shared_ptr<InputStateService>& InputSlot() { static std::shared_ptr<InputStateService> s; return s; }
std::shared_ptr<DialogService>& DialogSlot() { static std::shared_ptr<DialogService> s; return s; }
std::shared_ptr<CursorService>& CursorSlot() { static std::shared_ptr<CursorService> s; return s; }
std::shared_ptr<BadgeService>& BadgeSlot() { static std::shared_ptr<BadgeService> s; return s; }
std::shared_ptr<BadgeService> MakeRealBadge() { return detail::MakeLauncherEntryBadge(); }
std::shared_ptr<StatusAreaService>& StatusAreaSlot() { static std::shared_ptr<StatusAreaService> s; return s; }
std::shared_ptr<StatusAreaService> MakeRealStatusArea() { return detail::MakeNotifierStatusArea(); }
// Get takes a plain function pointer without parameters, and a pointer carries no default
// arguments. This wrapper makes the call that leaves the notification bus at its default.
std::shared_ptr<WorkspaceService> MakeRealWorkspace() { return detail::MakeRealWorkspaceService(); }

// A person answers the message boxes and dialogs of a run on the virtual
// hardware when its windows reach a real display server and its description
// scripts no dialog (no answers, no default answer, no transcript).
bool APersonAnswers() {
  const sim::Dialogs& d = sim::Active().dialogs;
  return d.answers.empty() && d.fallback.empty() && d.transcript.empty() && detail::RealDisplayServer();
}

// Every service not set explicitly gets one scripted backend driven by the
// description, writing its transcript where the description says; the
// message boxes, the dialogs, the keyboard and pointer state, the mouse
// cursor and the desktop (web pages, programs started and ended, the file
// manager, notifications) only while no person is at the display server: a
// person's held Shift, space bar or Meta key, the cursor they watch and the
// programs and pages they open are the real ones.
void UseDescriptionServices() {
  // One object goes into all the slots filled here, so their calls share one transcript. With a
  // person at the display, a first call for Sounds() fills the sound and badge slots only; a later
  // MessageBoxes() comes here again, finds nothing to fill, drops this new object and gets the
  // real service from Get.
  auto s = std::make_shared<DescriptionServices>();
  s->SetTranscriptFile(sim::Active().dialogs.transcript);
  const bool person = APersonAnswers();
  if (!MessageSlot() && !person) MessageSlot() = s;
  if (!SoundSlot()) SoundSlot() = s;
  if (!WorkspaceSlot() && !person) WorkspaceSlot() = s;
  if (!InputSlot() && !person) InputSlot() = s;
  if (!DialogSlot() && !person) DialogSlot() = s;
  if (!CursorSlot() && !person) CursorSlot() = s;
  if (!BadgeSlot()) BadgeSlot() = s;
  // A person at a desktop sees the desktop's own status area.
  if (!StatusAreaSlot() && !person) StatusAreaSlot() = s;
}

// T is deduced from both arguments, so makeReal has to return exactly the slot's pointer type.
template <class T>
T& Get(std::shared_ptr<T>& slot, std::shared_ptr<T> (*makeReal)()) {
  // The order matters: the description gets the first chance, and the slot may still be empty
  // afterwards because a person answers. The next line then supplies the real backend.
  if (!slot && sim::Enabled()) UseDescriptionServices();
  if (!slot) slot = makeReal();
  // The reference does not keep the service alive. It is good only until a setter replaces the
  // slot and the last owner lets go.
  return *slot;
}

}  // namespace

// Simulation is tested first because APersonAnswers reads the active description. Without a
// simulation the result is false, even on a real desktop.
bool detail::APersonIsAtTheDisplay() { return sim::Enabled() && APersonAnswers(); }

MessageBoxService& MessageBoxes() { return Get(MessageSlot(), &detail::MakeRealMessageBoxService); }
SoundService& Sounds() { return Get(SoundSlot(), &detail::MakeRealSoundService); }
WorkspaceService& Workspace() { return Get(WorkspaceSlot(), &MakeRealWorkspace); }
InputStateService& InputState() { return Get(InputSlot(), &detail::MakeRealInputStateService); }
DialogService& Dialogs() { return Get(DialogSlot(), &detail::MakeRealDialogService); }
CursorService& Cursors() { return Get(CursorSlot(), &detail::MakeRealCursorService); }
BadgeService& Badge() { return Get(BadgeSlot(), &MakeRealBadge); }
StatusAreaService& StatusArea() { return Get(StatusAreaSlot(), &MakeRealStatusArea); }

// Passing null to a setter empties the slot, and the next accessor call chooses a backend afresh.
void SetMessageBoxService(std::shared_ptr<MessageBoxService> s) { MessageSlot() = std::move(s); }
void SetSoundService(std::shared_ptr<SoundService> s) { SoundSlot() = std::move(s); }
void SetWorkspaceService(std::shared_ptr<WorkspaceService> s) { WorkspaceSlot() = std::move(s); }
void SetInputStateService(std::shared_ptr<InputStateService> s) { InputSlot() = std::move(s); }
void SetDialogService(std::shared_ptr<DialogService> s) { DialogSlot() = std::move(s); }
void SetCursorService(std::shared_ptr<CursorService> s) { CursorSlot() = std::move(s); }
void SetBadgeService(std::shared_ptr<BadgeService> s) { BadgeSlot() = std::move(s); }
void SetStatusAreaService(std::shared_ptr<StatusAreaService> s) { StatusAreaSlot() = std::move(s); }

// With no buttons given, the box shows a single "OK", so the result carries nothing and is
// dropped.
void MsgBox(const std::string& text) {
  MessageBoxRequest r;
  r.message = text;
  MessageBoxes().Show(r);
}

int ShowMessageBox(const MessageBoxRequest& request) { return MessageBoxes().Show(request); }

// The backend only tries the address; telling the user is done here, for every backend alike. The
// call returns false only after the box has been answered. With scripted services in both slots
// and urlOpens false, the transcript gets a "url" entry and then a "message" entry.
bool WorkspaceService::OpenURL(const std::string& url) {
  if (OpenAddress(url)) return true;
  // Without a browser the desktop only writes to standard error; the user
  // gets the address to open by other means.
  MessageBoxRequest r;
  r.message = "No web browser could be opened.";
  r.explanation = "The address is:\n" + url;
  r.icon = MessageBoxRequest::Icon::Caution;
  MessageBoxes().Show(r);
  return false;
}

void Beep() { Sounds().Beep(); }

// --- scripted backend ------------------------------------------------------------

std::shared_ptr<ScriptedServices> ScriptedServices::Install() {
  // The slots and the caller share ownership, so the caller may drop the returned pointer and the
  // services stay installed. Backends set earlier are replaced, not remembered.
  auto s = std::make_shared<ScriptedServices>();
  SetMessageBoxService(s);
  SetSoundService(s);
  SetWorkspaceService(s);
  SetInputStateService(s);
  SetDialogService(s);
  SetCursorService(s);
  SetBadgeService(s);
  SetStatusAreaService(s);
  return s;
}

// Empties the slots whatever they hold and restores no earlier backend. The scripted object lives
// on while the caller of Install keeps its pointer.
void ScriptedServices::Uninstall() {
  SetMessageBoxService(nullptr);
  SetSoundService(nullptr);
  SetWorkspaceService(nullptr);
  SetInputStateService(nullptr);
  SetDialogService(nullptr);
  SetCursorService(nullptr);
  SetBadgeService(nullptr);
  SetStatusAreaService(nullptr);
}

// An empty caption tells Show to go by the index; -1 then asks for the box to be closed.
void ScriptedServices::QueueAnswer(int button, int64_t afterMs) { answers_.push_back(Answer{button, "", afterMs}); }
// Show ignores the index when there is a caption. An empty caption here therefore acts like
// QueueAnswer(-1), which is why DescriptionServices tests for an empty answer before queueing.
void ScriptedServices::QueueAnswer(const std::string& caption, int64_t afterMs) {
  answers_.push_back(Answer{-1, caption, afterMs});
}

namespace {

// Waits modally until the scripted user answers, `ms` after the box appeared:
// the answer arrives as an event of the main loop, as a real box's click does.
void WaitForScriptedUser(int64_t ms) {
  if (ms <= 0) return;
  // The callback writes to this local by reference. It is declared before `pending`, so it is
  // destroyed after it, and the call is cancelled before the variable goes.
  bool answered = false;
  struct Pending {
    CallLaterID id;
    ~Pending() { CancelCallLater(id); }  // also when a killed thread unwinds
  } pending{CallLater(ms, [&answered] { answered = true; })};
  RunModalLoop([&answered] { return answered; });
}

}  // namespace

void ScriptedServices::Record(TranscriptEntry e) {
  if (!transcriptFile_.empty()) {
    nlohmann::json line = {{"kind", e.kind}, {"text", e.text}, {"details", e.details}};
    std::ofstream out(transcriptFile_, std::ios::app);
    // The file is opened for appending and closed again for each entry, so earlier lines stay and
    // each entry is handed over at once. The dump is compact and escapes line breaks, giving one
    // line per entry; invalid UTF-8 is replaced, where the default handler would throw.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  transcript_.push_back(std::move(e));
}

int ScriptedServices::Show(const MessageBoxRequest& request) {
  std::vector<std::string> buttons = request.buttons.empty() ? std::vector<std::string>{"OK"} : request.buttons;
  const int count = static_cast<int>(buttons.size());
  // The list is never empty here, so the clamp always gives a real button: with two buttons, a
  // default of -1 becomes 0 and 5 becomes 1.
  int chosen = std::clamp(request.defaultButton, 0, count - 1);
  std::string how = "default";
  if (!answers_.empty()) {
    // The answer is copied and removed before the wait. The wait runs the main loop, where another
    // box may open, and that box must get the next answer rather than this one.
    Answer a = answers_.front();
    answers_.pop_front();
    WaitForScriptedUser(a.afterMs);
    if (a.caption.empty() && a.index >= 0 && a.index < count) {
      chosen = a.index;
      how = "scripted";
    } else if (a.caption.empty() && a.index == -1 && request.cancelButton >= 0) {
      chosen = request.cancelButton;  // -1 stands for closing the box
      how = "closed";
    } else {
      // Index answers that fit no button land here too. The match is exact, and of equal captions
      // the first wins. An answer that does not match is still used up: with buttons "Save" and
      // "Cancel" and default 0, QueueAnswer(5) gives "answer: Save (default (scripted answer did
      // not match: 5))".
      auto it = std::find(buttons.begin(), buttons.end(), a.caption);
      if (!a.caption.empty() && it != buttons.end()) {
        chosen = static_cast<int>(it - buttons.begin());
        how = "scripted";
      } else {
        how = "default (scripted answer did not match: " + (a.caption.empty() ? std::to_string(a.index) : a.caption) + ")";
      }
    }
  }
  // The entry is made after the wait, so whatever is recorded while the box waits comes before it
  // in the transcript.
  TranscriptEntry e{"message", request.message, {}};
  if (!request.title.empty()) e.details.push_back("title: " + request.title);
  if (!request.explanation.empty()) e.details.push_back("explanation: " + request.explanation);
  std::string list;
  for (const auto& b : buttons) list += (list.empty() ? "" : "|") + b;
  e.details.push_back("buttons: " + list);
  // The cancel button is not clamped as the default is, so an index beyond the buttons is written
  // as its number.
  e.details.push_back("answer: " + (chosen >= 0 && chosen < count ? buttons[chosen] : std::to_string(chosen)) + " (" + how + ")");
  Record(std::move(e));
  return chosen;
}

void ScriptedServices::Beep() { Record({"beep", "", {}}); }
void ScriptedServices::PlaySound(const std::string& name) { Record({"sound", name, {}}); }
void ScriptedServices::Speak(const std::string& text, bool interrupt) {
  Record({"speech", text, {interrupt ? "interrupt" : "queue"}});
}
bool ScriptedServices::OpenAddress(const std::string& url) {
  // The attempt is recorded before the outcome is given, so an address that is set to fail appears
  // as well.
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
// Holders are looked up in `processes` by pid, so one removed by EndProcess no longer counts as
// holding the lock, even though its pid stays in lockHolders.
std::vector<ProcessInfo> ScriptedServices::LockHolders(const std::string& lockPath) {
  std::vector<ProcessInfo> holders;
  const auto held = lockHolders.find(lockPath);
  if (held == lockHolders.end()) return holders;
  for (const ProcessInfo& p : processes)
    if (std::find(held->second.begin(), held->second.end(), p.pid) != held->second.end()) holders.push_back(p);
  return holders;
}
bool ScriptedServices::EndProcess(int64_t pid, const std::string& executable) {
  Record({"end-process", std::to_string(pid), {}});
  // Both pid and executable must match, as in the real backend; a refused attempt has already been
  // recorded.
  auto it = std::find_if(processes.begin(), processes.end(),
                         [&](const ProcessInfo& p) { return p.pid == pid && p.executable == executable; });
  if (it == processes.end()) return false;
  processes.erase(it);
  return true;
}
// Answers at once without waiting. A pid that is not listed counts as exited.
bool ScriptedServices::WaitForExit(int64_t pid, int64_t /*ms*/) {
  return std::none_of(processes.begin(), processes.end(), [pid](const ProcessInfo& p) { return p.pid == pid; });
}
void ScriptedServices::SetBadgeLabel(const std::string& label) { Record({"badge", label, {}}); }
void ScriptedServices::SetShowsApplicationBadge(bool shows) {
  Record({"badge-shown", shows ? "true" : "false", {}});
}
void ScriptedServices::DeclareUserActivity(const std::string& name) { Record({"user-activity", name, {}}); }
uint64_t ScriptedServices::BeginKeepAwake(const std::string& reason) {
  uint64_t id = nextKeepAwake_++;
  // The id is kept in the details so that a later "keep-awake-end" entry, whose text is the id,
  // can be paired with this one.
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

// --- the scripted status area ------------------------------------------------------

// One status item in the scripted area: what the item shows goes to the
// transcript of its services.
class ScriptedStatusHost : public StatusItemHost {
 public:
  ScriptedStatusHost(ScriptedServices& services, StatusItem& item) : services_(&services), item_(item) {
    // The services keep a plain pointer to the host, so Detach must run before the host is
    // destroyed; the destructor sees to that.
    services.statusHosts_.push_back(this);
  }
  ~ScriptedStatusHost() override { Detach(); }

  bool Available() override { return services_ && services_->statusAreaPresent; }
  void IconChanged() override {
    if (services_) services_->Record({"status-icon", item_.Icon(), {}});
  }
  void ToolTipChanged() override {
    if (services_) services_->Record({"status-tooltip", item_.ToolTip(), {}});
  }
  void MenuShown() override {
    if (!services_) return;
    TranscriptEntry e{"status-menu", "", {}};
    // A disabled row with tag "quit" and caption "Quit" is written as "quit: Quit (disabled)", a
    // separator as "-".
    for (const StatusMenuRow& r : item_.Shown())
      e.details.push_back(r.separator ? "-" : r.tag + ": " + r.caption + (r.enabled ? "" : " (disabled)"));
    services_->Record(std::move(e));
  }
  void Remove() override { Detach(); }

  StatusItem& Item() { return item_; }
  // Reached from Remove, from the destructor and from the end of the services. The null pointer
  // marks a detached host, so a repeated call does nothing and later changes of the item are
  // dropped.
  void Detach() {
    if (!services_) return;
    auto& hosts = services_->statusHosts_;
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
    services_ = nullptr;
  }

 private:
  ScriptedServices* services_;
  StatusItem& item_;
};

// Hosts belong to whoever called Attach and may outlive the services, so each is cut loose here.
// Detach takes the host off the list, which is what ends the loop.
ScriptedServices::~ScriptedServices() {
  while (!statusHosts_.empty()) statusHosts_.back()->Detach();
}

std::unique_ptr<StatusItemHost> ScriptedServices::Attach(StatusItem& item) {
  return std::make_unique<ScriptedStatusHost>(*this, item);
}

// The item attached last is the current one; when it detaches, the one before it takes its place.
StatusItem* ScriptedServices::CurrentStatusItem() const {
  return statusHosts_.empty() ? nullptr : &statusHosts_.back()->Item();
}

// The result tells whether there was an item to click, not what opening it led to.
bool ScriptedServices::ClickStatusItem() {
  StatusItem* item = CurrentStatusItem();
  if (!item) return false;
  item->Opening(StatusItem::OpeningCue::kClick);
  return true;
}

bool ScriptedServices::ChooseStatusRow(const std::string& tag) {
  StatusItem* item = CurrentStatusItem();
  return item && item->Choose(tag);
}

}  // namespace fw
