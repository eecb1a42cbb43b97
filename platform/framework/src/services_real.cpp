// The real backends: Qt Widgets for message boxes (waiting through fw's
// modal loop, so a box shown from a thread leaves the others running) and the
// beep, Qt GUI for the clipboard, the X server for the keyboard state, D-Bus
// for notifications and the file manager, /proc for the process list (and
// the holders of a lock, lock_holder.cpp), platform/power for keeping the
// displays awake.
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "fw/clock.h"
#include "fw/events.h"
#include "fw/files.h"
#include "fw/termination.h"
#include "internal.h"
#include "power/power.h"
#include "qt_exit_threads.h"
#include "services_internal.h"
#include "ui_internal.h"

namespace fw::detail {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QApplication* WidgetsApp() { return qobject_cast<QApplication*>(QCoreApplication::instance()); }
QGuiApplication* GuiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// A path in a message wraps only before one of its inner "/", never after
// one: Unicode's line breaking lets a line end after any "/", so a quoted
// path could be cut right after its first character. Each "/" is joined to
// what follows it (U+2060), and an inner one may begin a line (U+200B).
std::string WrapPathsAtSlashes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '/') {
      out += c;
      continue;
    }
    const bool inner = i > 0 && text[i - 1] != ' ' && text[i - 1] != '"' && text[i - 1] != '\n' &&
                       text[i - 1] != '/' && text[i - 1] != '(';
    const bool followed = i + 1 < text.size() && text[i + 1] != ' ' && text[i + 1] != '\n';
    if (inner && followed) out += "\u200B";
    out += c;
    if (followed) out += "\u2060";
  }
  return out;
}

class RealMessageBoxes : public MessageBoxService {
 public:
  int Show(const MessageBoxRequest& r) override {
    std::vector<std::string> buttons = r.buttons.empty() ? std::vector<std::string>{"OK"} : r.buttons;
    if (!WidgetsApp()) {
      // No windowing: the text still reaches someone.
      std::fprintf(stderr, "%s\n", r.message.c_str());
      return std::max(0, std::min<int>(r.defaultButton, static_cast<int>(buttons.size()) - 1));
    }
    if (ProgramEnding()) {
      // The exit steps ask nobody: the text goes to standard error, and the
      // box counts as cancelled.
      std::fprintf(stderr, "%s\n", r.message.c_str());
      return r.cancelButton;
    }
    QMessageBox box;
    box.setWindowTitle(Q(r.title));
    box.setText(Q(WrapPathsAtSlashes(r.message)));
    if (!r.explanation.empty()) box.setInformativeText(Q(WrapPathsAtSlashes(r.explanation)));
    switch (r.icon) {
      case MessageBoxRequest::Icon::Note: box.setIcon(QMessageBox::Information); break;
      case MessageBoxRequest::Icon::Caution: box.setIcon(QMessageBox::Warning); break;
      case MessageBoxRequest::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
      default: break;
    }
    std::vector<QPushButton*> added;
    for (const auto& b : buttons) added.push_back(box.addButton(Q(b), QMessageBox::AcceptRole));
    if (r.defaultButton >= 0 && r.defaultButton < static_cast<int>(added.size()))
      box.setDefaultButton(added[r.defaultButton]);
    if (r.cancelButton >= 0 && r.cancelButton < static_cast<int>(added.size()))
      box.setEscapeButton(added[r.cancelButton]);
    // The keyboard stays on the default button, where the box opens with
    // it, so that the space bar presses it: a click on the text (which the
    // style lets the mouse select) takes no focus.
    for (QLabel* label : box.findChildren<QLabel*>()) label->setFocusPolicy(Qt::NoFocus);
    // No exec(): its loop would run on the caller's stack, which inside a
    // Thread is the thread's. The box is shown modally and fw's modal wait
    // lets the main loop run it.
    bool answered = false;
    QObject::connect(&box, &QDialog::finished, [&answered] {
      answered = true;
      WakeLoop();
    });
    box.setWindowModality(Qt::ApplicationModal);
    KeepAbovePatch(box);
    box.show();
    RunModalLoop([&answered] { return answered || ApplicationHasQuit(); });
    if (!answered) return r.cancelButton;
    for (size_t i = 0; i < added.size(); ++i)
      if (box.clickedButton() == added[i]) return static_cast<int>(i);
    return r.cancelButton;
  }
};

// Runs a helper program if it is installed; sounds and speech are optional.
void RunIfPresent(const QString& program, const QStringList& args) {
  QString path = QStandardPaths::findExecutable(program);
  if (!path.isEmpty()) QProcess::startDetached(path, args);
}

class RealSounds : public SoundService {
 public:
  void Beep() override {
    if (WidgetsApp()) QApplication::beep();
  }
  // A sound played again while it still plays starts over: the running
  // player is stopped first, so two plays of one sound never overlap.
  void PlaySound(const std::string& name) override {
    FolderItem folder = GetSpecialFolder(SpecialFolder::Resources).Child("Sounds");
    for (const char* ext : {".wav", ".oga", ".ogg"}) {
      FolderItem f = folder.Child(name + ext);
      if (!f.Exists()) continue;
      const QString player = QStandardPaths::findExecutable("paplay");
      if (player.isEmpty()) return;
      QProcess*& current = playing_[name];
      if (current) {
        if (current->state() != QProcess::NotRunning) {
          QObject::connect(current, &QProcess::finished, current, &QObject::deleteLater);
          current->kill();
        } else {
          delete current;
        }
      }
      current = new QProcess;
      current->start(player, {Q(f.Path())});
      return;
    }
  }
  void Speak(const std::string& text, bool interrupt) override {
    QStringList args;
    if (interrupt) args << "--cancel";
    args << "--" << Q(text);
    RunIfPresent("spd-say", args);
  }

 private:
  // The player of each sound name, kept until the sound plays again.
  std::map<std::string, QProcess*> playing_;
};

// A process that is gone, or a zombie (it has ended; its parent has not yet
// collected it).
bool Ended(int64_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X');
}

class RealWorkspace : public WorkspaceService {
 public:
  explicit RealWorkspace(std::string notificationBus) : notificationBus_(std::move(notificationBus)) {}
  bool OpenAddress(const std::string& url) override {
    QUrl u(Q(url), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    // Only addresses a browser, file-transfer client, mail program or file
    // manager should get.
    static const QStringList kOpened{"http", "https", "ftp", "ftps", "mailto", "file"};
    if (!u.isValid() || !kOpened.contains(scheme)) return false;
    return QDesktopServices::openUrl(u);
  }
  bool Reveal(const std::string& path) override {
    QDBusInterface fm("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1");
    if (fm.isValid()) {
      QDBusMessage reply = fm.call("ShowItems", QStringList{QUrl::fromLocalFile(Q(path)).toString()}, QString());
      if (reply.type() != QDBusMessage::ErrorMessage) return true;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(Q(path)).absolutePath()));
  }
  bool Launch(const std::string& program, const std::vector<std::string>& arguments) override {
    QStringList args;
    for (const auto& a : arguments) args << Q(a);
    return QProcess::startDetached(Q(program), args);
  }
  std::vector<ProcessInfo> Processes() override { return UserProcesses(nullptr); }
  std::vector<ProcessInfo> LockHolders(const std::string& lockPath) override { return ProcessesHoldingLock(lockPath); }
  bool EndProcess(int64_t pid, const std::string& executable) override {
    if (pid <= 1 || pid > std::numeric_limits<pid_t>::max()) return false;
    // The checks and the signal reach one process: when the pid is taken
    // over by another program after pidfd_open, the checks may see that one
    // but the signal goes to the process that has ended, and fails.
    const int process = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (process < 0) return false;
    struct stat st {};
    const std::string base = "/proc/" + std::to_string(pid);
    const bool ours = stat(base.c_str(), &st) == 0 && st.st_uid == getuid() && ExecutableName(base) == executable;
    const bool sent = ours && syscall(SYS_pidfd_send_signal, process, SIGTERM, nullptr, 0) == 0;
    close(process);
    return sent;
  }
  bool WaitForExit(int64_t pid, int64_t ms) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<int64_t>(ms, 0));
    for (;;) {
      if (Ended(pid)) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      WaitRealTime(10);
    }
  }
  bool Notify(const std::string& title, const std::string& body) override {
    detail::WaitForBusThreadAtExit();
    QDBusConnection bus =
        notificationBus_.empty()
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(Q(notificationBus_), Q("tavrel-notify " + notificationBus_));
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "Notify");
    call << QCoreApplication::applicationName() << 0u << QString() << Q(title) << Q(body) << QStringList()
         << QVariantMap() << -1;
    // No notification server on the bus is an error reply as well.
    return bus.call(call).type() == QDBusMessage::ReplyMessage;
  }
  // The holder of a keep-awake declares user activity on its own rhythm
  // (DeclareUserActivity), so activity is declared once per period.
  // A refusal of the desktop's service gives 0; platform/power has said why.
  uint64_t BeginKeepAwake(const std::string& reason) override {
    int status = power::kAssertionTaken;
    uint64_t id = power::PreventDisplaySleep(QCoreApplication::applicationName().toStdString(), reason, &status);
    if (status != power::kAssertionTaken) {
      power::AllowDisplaySleep(id);
      return 0;
    }
    keepAwake_.insert(id);
    return id;
  }
  void EndKeepAwake(uint64_t id) override {
    if (keepAwake_.erase(id) == 0) return;
    power::AllowDisplaySleep(id);
  }
  void DeclareUserActivity(const std::string& /*name*/) override { power::DeclareUserActivity(); }

 private:
  std::set<uint64_t> keepAwake_;
  // The bus address of the notification server; "" for the session bus.
  std::string notificationBus_;
};

class RealInputState : public InputStateService {
 public:
  // The X server's keyboard where one is reachable, else Qt's view of the
  // modifiers (nothing without a GUI application).
  Modifiers CurrentModifiers() override {
    if (X11Keyboard* k = Keyboard()) return k->CurrentModifiers();
    Modifiers m;
    if (!GuiApp()) return m;
    Qt::KeyboardModifiers q = QGuiApplication::queryKeyboardModifiers();
    m.shift = q & Qt::ShiftModifier;
    m.control = q & Qt::ControlModifier;
    m.option = q & Qt::AltModifier;
    m.meta = q & Qt::MetaModifier;
    return m;
  }
  // Qt reports no state of single keys outside key events: the X server does.
  bool IsKeyDown(int keyCode) override {
    X11Keyboard* k = Keyboard();
    return k && k->IsKeyDown(keyCode);
  }
  // The toolkit sees no button while the window manager moves a window: the
  // X server's pointer where one is reachable, else a window moved by the
  // user less than 250 ms ago counts as still dragged.
  bool MouseDown() override {
    if (X11Keyboard* k = Keyboard()) return k->PointerButtonDown();
    if (GuiApp() && QGuiApplication::mouseButtons() != Qt::NoButton) return true;
    const std::optional<int64_t> moved = LastWindowMoveByUser();
    return moved && Microseconds() - *moved < kMoveQuietMicroseconds;
  }
  std::string ClipboardText() override {
    if (!GuiApp()) return fallback_;
    return QGuiApplication::clipboard()->text().toStdString();
  }
  void SetClipboardText(const std::string& text) override {
    if (!GuiApp()) {
      fallback_ = text;
      return;
    }
    QGuiApplication::clipboard()->setText(Q(text));
  }
  bool ReduceMotion() override { return !Setting("org.gnome.desktop.interface", "enable-animations", true); }
  // Linux desktops have no setting to reduce transparency.
  bool ReduceTransparency() override { return false; }

 private:
  X11Keyboard* Keyboard() {
    if (!triedKeyboard_) {
      triedKeyboard_ = true;
      keyboard_ = OpenX11Keyboard();
    }
    return keyboard_.get();
  }
  bool triedKeyboard_ = false;
  std::unique_ptr<X11Keyboard> keyboard_;

  // A Boolean of the desktop's settings portal.
  static bool Setting(const char* ns, const char* key, bool fallback) {
    QDBusInterface portal("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                          "org.freedesktop.portal.Settings");
    if (!portal.isValid()) return fallback;
    QDBusReply<QDBusVariant> r = portal.call("Read", QString(ns), QString(key));
    if (!r.isValid()) return fallback;
    QVariant v = r.value().variant();
    if (v.canConvert<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v.isValid() ? v.toBool() : fallback;
  }
  std::string fallback_;
};

std::optional<int64_t> gLastWindowMove;

}  // namespace

// The file name of the program a process runs (its exe link; comm is cut to
// 15 characters). A program replaced on disk reads "name (deleted)".
std::string ExecutableName(const std::string& procDir) {
  char target[4096];
  const ssize_t n = readlink((procDir + "/exe").c_str(), target, sizeof target - 1);
  if (n <= 0) return "";
  std::string path(target, static_cast<size_t>(n));
  constexpr const char* kDeleted = " (deleted)";
  if (path.size() > 10 && path.compare(path.size() - 10, 10, kDeleted) == 0) path.resize(path.size() - 10);
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<ProcessInfo> UserProcesses(const std::function<bool(const std::string& procDir)>& wanted) {
  std::vector<ProcessInfo> list;
  DIR* d = opendir("/proc");
  if (!d) return list;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (pid <= 0 || *end) continue;
    std::string base = std::string("/proc/") + e->d_name;
    struct stat st {};
    if (stat(base.c_str(), &st) != 0 || st.st_uid != getuid()) continue;
    if (wanted && !wanted(base)) continue;
    std::ifstream comm(base + "/comm");
    std::string name;
    if (std::getline(comm, name)) list.push_back({pid, name, ExecutableName(base)});
  }
  closedir(d);
  return list;
}

void NoteWindowMovedByUser() { gLastWindowMove = Microseconds(); }
std::optional<int64_t> LastWindowMoveByUser() { return gLastWindowMove; }

std::shared_ptr<MessageBoxService> MakeRealMessageBoxService() { return std::make_shared<RealMessageBoxes>(); }
std::shared_ptr<SoundService> MakeRealSoundService() { return std::make_shared<RealSounds>(); }
std::shared_ptr<WorkspaceService> MakeRealWorkspaceService(const std::string& notificationBus) {
  return std::make_shared<RealWorkspace>(notificationBus);
}
std::shared_ptr<InputStateService> MakeRealInputStateService() { return std::make_shared<RealInputState>(); }

}  // namespace fw::detail
