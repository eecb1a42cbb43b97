// Folder watches on Qt's file system watcher (inotify on Linux): the folder
// itself while it exists, else its nearest existing parent, moved down to
// the folder once it appears. A storm of changes is called for at once and
// then at most once a settling time, the last time after the storm.
#include "fw/folder_watch.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "fw/events.h"

namespace fw {

namespace {

// A program that writes the folder as fast as it can raises a change for
// nearly every file it touches (above 100,000 a second); each call may
// rebuild a menu. Calls are held back this long after one, and one call
// then stands for all the changes held back: the owner sees where the storm
// has got to a few times a second and its end at once after the last.
constexpr int kSettleMs = 200;

struct FolderWatch {
  std::string target;
  std::function<void()> changed;
  std::unique_ptr<QFileSystemWatcher> watcher;
  std::string watched;
  std::unique_ptr<QTimer> settling;  // running while calls are held back
  bool held = false;                 // a change came while they were
  // A watch stopped from its own call: the watcher and the timer go once
  // the call is over.
  ~FolderWatch() {
    if (watcher) watcher.release()->deleteLater();
    if (settling) settling.release()->deleteLater();
  }
};

std::map<FolderWatchID, std::unique_ptr<FolderWatch>>& Watches() {
  static std::map<FolderWatchID, std::unique_ptr<FolderWatch>> watches;
  return watches;
}

// The folder, or its nearest parent that exists.
std::string NearestExisting(const std::string& path) {
  std::error_code error;
  std::filesystem::path p(path);
  while (!p.empty() && !std::filesystem::is_directory(p, error)) {
    const std::filesystem::path parent = p.parent_path();
    if (parent == p) break;
    p = parent;
  }
  return p.string();
}

// Watches what now stands for the folder; true when that is the folder.
bool Arm(FolderWatch& watch) {
  const std::string now = NearestExisting(watch.target);
  if (now != watch.watched) {
    if (!watch.watched.empty()) watch.watcher->removePath(QString::fromStdString(watch.watched));
    watch.watched = now;
    if (!now.empty()) watch.watcher->addPath(QString::fromStdString(now));
  }
  return now == watch.target;
}

// Calls the owner, unless a call came within the settling time (the change
// is then held for the call at its end).
void Call(FolderWatchID id, bool settled) {
  auto it = Watches().find(id);
  if (it == Watches().end()) return;
  FolderWatch& w = *it->second;
  if (settled ? !w.held : w.settling->isActive()) {
    w.held = !settled;
    return;
  }
  w.held = false;
  w.settling->start();
  const std::function<void()> call = w.changed;  // the call may stop the watch
  call();
}

}  // namespace

FolderWatchID WatchFolder(const FolderItem& folder, std::function<void()> changed) {
  if (!folder.IsValid() || !changed) return 0;
  EnsureApplication();
  static FolderWatchID next = 0;
  const FolderWatchID id = ++next;
  auto watch = std::make_unique<FolderWatch>();
  watch->target = std::filesystem::path(folder.Path()).lexically_normal().string();
  while (watch->target.size() > 1 && watch->target.back() == '/') watch->target.pop_back();
  watch->changed = std::move(changed);
  watch->watcher = std::make_unique<QFileSystemWatcher>();
  watch->settling = std::make_unique<QTimer>();
  watch->settling->setSingleShot(true);
  watch->settling->setInterval(kSettleMs);
  FolderWatch* raw = watch.get();
  QObject::connect(raw->settling.get(), &QTimer::timeout, raw->settling.get(), [id] { Call(id, true); });
  QObject::connect(raw->watcher.get(), &QFileSystemWatcher::directoryChanged, raw->watcher.get(), [id](const QString&) {
    auto it = Watches().find(id);
    if (it == Watches().end()) return;
    FolderWatch& w = *it->second;
    const bool wasTarget = w.watched == w.target;
    // A parent's change that did not bring the folder is none of its own.
    if (!Arm(w) && !wasTarget) return;
    Call(id, false);
  });
  Arm(*raw);
  Watches()[id] = std::move(watch);
  return id;
}

void StopWatchingFolder(FolderWatchID id) { Watches().erase(id); }

}  // namespace fw
