// Services that reach the user or the desktop. Each is an interface with a
// real backend (Qt, D-Bus, the kernel) and a scripted one for tests and the
// simulation: answers are queued in advance and everything shown, played,
// spoken, opened or launched is written to a transcript. Nothing here blocks
// a test on a window.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fw/badge.h"
#include "fw/cursor.h"
#include "fw/dialogs.h"
#include "fw/status_item.h"

namespace fw {

// --- interfaces ----------------------------------------------------------------

struct MessageBoxRequest {
  enum class Icon { None, Note, Caution, Stop };
  std::string title;
  std::string message;
  std::string explanation;
  std::vector<std::string> buttons;  // empty: one "OK" button
  int defaultButton = 0;
  int cancelButton = -1;  // the answer when the box is closed otherwise
  Icon icon = Icon::None;
};

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Shows the box modally; the index of the button pressed.
  virtual int Show(const MessageBoxRequest& request) = 0;
};

class SoundService {
 public:
  virtual ~SoundService() = default;
  virtual void Beep() = 0;
  virtual void PlaySound(const std::string& name) = 0;  // a sound of the installed resources
  virtual void Speak(const std::string& text, bool interrupt) = 0;
};

struct ProcessInfo {
  int64_t pid = 0;
  std::string name;        // the kernel's command name (cut to 15 characters)
  std::string executable;  // the file name of the program it runs; empty where unreadable
};

class WorkspaceService {
 public:
  virtual ~WorkspaceService() = default;
  // Opens the address in the desktop's browser (mail program, file manager).
  // When nothing could open it, the user is told so in a message box that
  // gives the address; false then. Every caller goes through this.
  bool OpenURL(const std::string& url);
  // The backend's opening alone: whether the address was handed on.
  virtual bool OpenAddress(const std::string& url) = 0;
  virtual bool Reveal(const std::string& path) = 0;
  // Starts `program` with `arguments` as they are (no shell); detached.
  virtual bool Launch(const std::string& program, const std::vector<std::string>& arguments) = 0;
  virtual std::vector<ProcessInfo> Processes() = 0;  // the user's processes
  // The processes of this user that hold a lock (an flock or a record lock)
  // on the file at `lockPath`, the same file and not merely one of the same
  // name: for a named lock, its Path(). A program finds another one that
  // way, by the lock it holds in this program's own lock folder, never by
  // its name alone: programs of that name run for other sessions and test
  // runs of the same user too, each with a lock folder of its own.
  virtual std::vector<ProcessInfo> LockHolders(const std::string& lockPath) = 0;
  // Asks the process to end (SIGTERM). Only a process of this user that
  // runs the program `executable` (ProcessInfo::executable), never the
  // system's first process: false otherwise, or when there is no such
  // process. The checks and the signal concern one process: a pid that
  // another program took over meanwhile is not signalled.
  virtual bool EndProcess(int64_t pid, const std::string& executable) = 0;
  // Waits up to `ms` milliseconds of real time, letting events run, until
  // the process has ended; true when it has (or never existed).
  virtual bool WaitForExit(int64_t pid, int64_t ms) = 0;
  virtual bool Notify(const std::string& title, const std::string& body) = 0;  // a user notification
  // Keeps the displays awake until EndKeepAwake with the returned id; 0 when refused.
  virtual uint64_t BeginKeepAwake(const std::string& reason) = 0;
  virtual void EndKeepAwake(uint64_t id) = 0;
  // Tells the desktop the user is active, so its idle timers start over.
  // A keep-awake lasts only while its holder declares activity on its own
  // rhythm; the name says who declares it.
  virtual void DeclareUserActivity(const std::string& name) = 0;
};

struct Modifiers {
  bool shift = false, control = false /* Ctrl, the Command key */, option = false /* Alt */,
       meta = false /* the Control key */, capsLock = false;
};

class InputStateService {
 public:
  virtual ~InputStateService() = default;
  virtual Modifiers CurrentModifiers() = 0;
  virtual bool IsKeyDown(int keyCode) = 0;
  // Whether a mouse button is held. The real backend asks the X server's
  // pointer where one is reachable (it sees the button while the window
  // manager moves a window, which the toolkit does not); elsewhere the
  // button counts as held until 250 ms of the clock pass without a move of
  // a window.
  virtual bool MouseDown() = 0;
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual bool ReduceMotion() = 0;
  virtual bool ReduceTransparency() = 0;
};

// --- the services in use -------------------------------------------------------

// A service not set explicitly is chosen on first use: under a simulation
// description (sim::Enabled()) one scripted backend for all of them, whose
// message boxes take the answers of the description's "dialogs" (the first
// rule whose text the message contains, else the description's default,
// else the box's default button) and whose transcript goes to the file the
// description names; else the real backends. The dialogs of dialogs.h and
// the cursor service of cursor.h are chosen the same way, by the same
// scripted backend (file dialogs match the rules by their prompt, else their
// title). A run on the virtual hardware whose windows reach a real display
// server and whose description scripts no dialog has a person in front of
// it: its message boxes and dialogs (of dialogs.h) are the real ones.
MessageBoxService& MessageBoxes();
SoundService& Sounds();
WorkspaceService& Workspace();
InputStateService& InputState();

void SetMessageBoxService(std::shared_ptr<MessageBoxService> s);  // nullptr: the automatic choice
void SetSoundService(std::shared_ptr<SoundService> s);
void SetWorkspaceService(std::shared_ptr<WorkspaceService> s);
void SetInputStateService(std::shared_ptr<InputStateService> s);

namespace detail {
// The real backends, also under a simulation description (for tests).
std::shared_ptr<InputStateService> MakeRealInputStateService();
// Its notifications go to the server on the session bus, or on the bus at
// `notificationBus` when that is given.
std::shared_ptr<WorkspaceService> MakeRealWorkspaceService(const std::string& notificationBus = "");
}  // namespace detail

// Shortcuts of the framework's names.
void MsgBox(const std::string& text);
int ShowMessageBox(const MessageBoxRequest& request);
void Beep();

// --- scripted backend ------------------------------------------------------------

struct TranscriptEntry {
  std::string kind;  // "message", "beep", "sound", "speech", "url", "reveal", "launch",
                     // "notification", "keep-awake", "keep-awake-end", "clipboard",
                     // "open-file", "open-files", "save-file", "select-folder", "color", "page-setup",
                     // "print", "menu", "cursor", "user-activity", "badge",
                     // "badge-shown", "end-process", "status-icon",
                     // "status-tooltip", "status-menu"
  std::string text;
  std::vector<std::string> details;  // buttons and answer, arguments, ...
};

class ScriptedStatusHost;

class ScriptedServices : public MessageBoxService,
                         public SoundService,
                         public WorkspaceService,
                         public InputStateService,
                         public DialogService,
                         public CursorService,
                         public BadgeService,
                         public StatusAreaService,
                         public std::enable_shared_from_this<ScriptedServices> {
 public:
  ScriptedServices() = default;
  ~ScriptedServices() override;
  ScriptedServices(const ScriptedServices&) = delete;
  ScriptedServices& operator=(const ScriptedServices&) = delete;

  // Installs a fresh scripted backend for every service.
  static std::shared_ptr<ScriptedServices> Install();
  // Returns every service to the automatic choice.
  static void Uninstall();

  // Answers of message boxes, in order: a button index or a caption. A box
  // without a queued answer takes its default button. An answer given
  // `afterMs` milliseconds of the fw clock after the box appears keeps the
  // box up that long, as a user taking time to decide: the caller waits
  // modally meanwhile (RunModalLoop), so events, timers and other threads go on.
  void QueueAnswer(int button, int64_t afterMs = 0);
  void QueueAnswer(const std::string& caption, int64_t afterMs = 0);
  size_t PendingAnswers() const { return answers_.size(); }

  // Answers of the dialogs of dialogs.h, in order, one queue for all of them:
  // a file dialog takes a path (relative: from the dialog's initial folder),
  // the colour picker "#RRGGBB", page set-up and print "OK", a contextual
  // menu an item's name; "Cancel" or "" cancels any of them. Without a
  // queued answer file dialogs and the colour picker are cancelled, page
  // set-up is accepted, printing goes ahead and a menu chooses nothing.
  void QueueDialogAnswer(const std::string& answer);
  size_t PendingDialogAnswers() const { return dialogAnswers_.size(); }
  // The PDF file each print job writes ("%n" is the job's number); default
  // a file in the temporary folder named after the process.
  std::string printFile;
  // The page ranges (first and last page, from 1) the print dialog chooses;
  // none: every page.
  std::vector<std::pair<int, int>> printPageRanges;
  // The paper of a print job whose caller passes no set-up (the printer's
  // default paper).
  PrinterSetup defaultPrintSetup;

  const std::vector<TranscriptEntry>& Transcript() const { return transcript_; }
  void ClearTranscript() { transcript_.clear(); }
  // Also appends each entry as one line of JSON to this file.
  void SetTranscriptFile(const std::string& path) { transcriptFile_ = path; }

  // State the test sets.
  Modifiers modifiers;
  std::vector<int> keysDown;
  bool mouseDown = false;
  bool reduceMotion = false;
  bool reduceTransparency = false;
  bool launchSucceeds = true;
  bool urlOpens = true;
  bool statusAreaPresent = true;  // whether status items are Available()
  std::vector<ProcessInfo> processes;  // EndProcess removes the process it ends
  // The pids of `processes` that hold a lock on each lock file (by path).
  std::map<std::string, std::vector<int64_t>> lockHolders;

  int Show(const MessageBoxRequest& request) override;
  void Beep() override;
  void PlaySound(const std::string& name) override;
  void Speak(const std::string& text, bool interrupt) override;
  bool OpenAddress(const std::string& url) override;
  bool Reveal(const std::string& path) override;
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override;
  std::vector<ProcessInfo> Processes() override { return processes; }
  std::vector<ProcessInfo> LockHolders(const std::string& lockPath) override;
  bool EndProcess(int64_t pid, const std::string& executable) override;
  bool WaitForExit(int64_t pid, int64_t ms) override;
  bool Notify(const std::string& title, const std::string& body) override;
  uint64_t BeginKeepAwake(const std::string& reason) override;
  void EndKeepAwake(uint64_t id) override;
  void DeclareUserActivity(const std::string& name) override;
  Modifiers CurrentModifiers() override { return modifiers; }
  bool IsKeyDown(int keyCode) override;
  bool MouseDown() override { return mouseDown; }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override;
  bool ReduceMotion() override { return reduceMotion; }
  bool ReduceTransparency() override { return reduceTransparency; }
  std::optional<FolderItem> ChooseFile(const FileDialogRequest& request) override;
  // Takes several paths in one answer, one a line; offers only those the
  // request allows (its filter, files or folders, hidden names) and, without
  // multiple selection, the first of them.
  std::vector<FolderItem> ChooseFiles(const FileDialogRequest& request) override;
  std::optional<Color> ChooseColor(const std::string& prompt, Color initial) override;
  bool PageSetup(PrinterSetup& setup) override;
  std::unique_ptr<PrintJob> OpenPrinter(const PrinterSetup* setup) override;
  std::string PopUpMenu(const MenuItem& menu, int x, int y) override;
  void Hide() override;
  void Show() override;
  bool Hidden() override { return cursorHidden_; }
  // The wait cursor's state only: no transcript entry.
  void SetWaiting(bool waiting) override { cursorWaiting_ = waiting; }
  bool Waiting() override { return cursorWaiting_; }
  void SetBadgeLabel(const std::string& label) override;
  void SetShowsApplicationBadge(bool shows) override;
  std::unique_ptr<StatusItemHost> Attach(StatusItem& item) override;

  // The status item made last and not removed; nullptr when none.
  StatusItem* CurrentStatusItem() const;
  // Clicks the current status item as the user does: its menu opens,
  // rebuilt. False without an item.
  bool ClickStatusItem();
  // Chooses the row of `tag` of the menu as last shown, as the user does;
  // false for no such row, a separator or a disabled row.
  bool ChooseStatusRow(const std::string& tag);

  // Adds an entry (and a line of the transcript file).
  void Record(TranscriptEntry e);

 protected:
  // The next queued dialog answer; nullopt when none is queued. The
  // description's backend answers from the description instead when the
  // queue is empty.
  virtual std::optional<std::string> NextDialogAnswer(const std::string& text);

 private:
  struct Answer {
    int index = -1;
    std::string caption;
    int64_t afterMs = 0;
  };
  std::deque<Answer> answers_;
  std::deque<std::string> dialogAnswers_;
  int printJobs_ = 0;
  bool cursorHidden_ = false, cursorWaiting_ = false;
  std::vector<TranscriptEntry> transcript_;
  std::string transcriptFile_;
  std::string clipboard_;
  uint64_t nextKeepAwake_ = 1;
  friend class ScriptedStatusHost;
  std::vector<ScriptedStatusHost*> statusHosts_;
};

}  // namespace fw
