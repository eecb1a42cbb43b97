/*
 * Provides paths, folder operations and streams on top of POSIX calls, with Qt used for the trash
 * and for the desktop and documents folders. A FolderItem holds an absolute path and asks the file
 * system anew when it is queried. Its operations that change files return false on failure and
 * keep the cause per thread for LastError and LastErrorCode, while the streams throw IOException.
 * Text streams work in memory: input is read whole at Open, and output reaches the disk at Close.
 * Binary streams work directly on a descriptor, whose offset is their position.
 */
#include "fw/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>

#include "fw/exceptions.h"
#include "fw/services.h"
#include "internal.h"

namespace fw {
namespace {

// A copy is made in memory: a file past this is refused rather than read.
constexpr size_t kCopyLimit = size_t{1} << 30;

// Success does not clear these two, so they mean something only right after a call on the same
// thread has returned false and recorded its cause.
thread_local std::string lastError;
thread_local int lastErrorCode = 0;

// Reads errno, so it must run before another call can change it; callers that find the fault
// themselves set errno first. An errno of 0 becomes EIO, so a recorded failure never has code 0.
// The constant false lets a caller record and return in one statement.
bool Failed(const std::string& what, const std::string& path) {
  lastErrorCode = errno != 0 ? errno : EIO;
  lastError = what + " " + path + ": " + std::strerror(lastErrorCode);
  return false;
}

// For failures that arrive as an exception or a bare false: errno may be unrelated there, so the
// code is fixed at EIO and the text is taken as it is.
void FailedWithout(const std::string& text) {
  lastErrorCode = EIO;
  lastError = text;
}

// One hook for all threads, unlike the last error. An empty function tests false and is skipped; a
// nonzero result from the hook is taken as an errno value and stops the deletion.
std::function<int(const std::string&)>& DeleteHook() {
  static std::function<int(const std::string&)> hook;
  return hook;
}

// Accepts exactly one path component. A slash or ".." would lead out of the folder, and a null
// character would cut the path short at c_str().
bool ValidChildName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// A variable that names a folder counts only as a path from the root that
// the kernel can take; anything else is unset, and the fallback stands.
std::string Env(const char* name, const std::string& fallback) {
  // PATH_MAX counts the terminating null, hence "<" and not "<=". An empty variable fails the test
  // of its first character and gets the fallback too.
  const char* v = std::getenv(name);
  return v && v[0] == '/' && std::strlen(v) < PATH_MAX ? std::string(v) : fallback;
}

// $HOME, else the password database's home: "/" would put the user's
// preferences in the root folder.
std::string Home() {
  const passwd* pw = getpwuid(getuid());
  return Env("HOME", pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/' ? pw->pw_dir : "/");
}

std::string& ApplicationOverride() { static std::string s; return s; }
std::string& ResourcesOverride() { static std::string s; return s; }

// "/opt/x/bin/app" gives "/opt/x/bin". readlink writes no terminating null, so the string is built
// from the returned length. On failure "." results, which FolderItem resolves against the working
// directory.
std::string ExecutableFolder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string exe(buf, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

}  // namespace

// --- FolderItem ----------------------------------------------------------------

FolderItem::FolderItem(std::string path) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  // A relative path is fixed to the working directory of this moment, so a later chdir does not
  // move the item. In "/home/u", "a/b/" becomes "/home/u/a/b". Links and ".." are not resolved.
  if (path[0] != '/') {
    char cwd[4096];
    path = std::string(getcwd(cwd, sizeof cwd) ? cwd : "/") + "/" + path;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  path_ = std::move(path);
}

// For an empty path rfind gives npos, and npos + 1 wraps to 0, so the result is an empty name and
// not an exception.
std::string FolderItem::Name() const { return path_ == "/" ? "/" : path_.substr(path_.rfind('/') + 1); }

// Works on the text alone: "/a/b" gives "/a", and "/a" gives "/". The root has no parent, and the
// invalid item returned for it ends the recursion in CreateFolders.
FolderItem FolderItem::Parent() const {
  if (!IsValid() || path_ == "/") return {};
  size_t slash = path_.rfind('/');
  return FolderItem(slash == 0 ? "/" : path_.substr(0, slash));
}

FolderItem FolderItem::Child(const std::string& name) const {
  if (!IsValid() || !ValidChildName(name)) return {};
  return FolderItem(path_ == "/" ? "/" + name : path_ + "/" + name);
}

// lstat does not follow links, so a link whose target is gone still exists here, though IsFolder
// and Length, which follow links, find nothing.
bool FolderItem::Exists() const {
  struct stat st {};
  return IsValid() && lstat(path_.c_str(), &st) == 0;
}

bool FolderItem::IsWriteable() const { return IsValid() && access(path_.c_str(), W_OK) == 0; }

bool FolderItem::IsFolder() const {
  struct stat st {};
  return IsValid() && stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FolderItem::IsLink() const {
  struct stat st {};
  return IsValid() && lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A result of 0 can mean an empty file, a missing one, or something that is no regular file.
int64_t FolderItem::Length() const {
  struct stat st {};
  return IsValid() && stat(path_.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

Date FolderItem::ModificationDate() const {
  struct stat st {};
  if (!IsValid() || stat(path_.c_str(), &st) != 0) return {};
  return Date{static_cast<double>(st.st_mtim.tv_sec) + static_cast<double>(st.st_mtim.tv_nsec) / 1e9};
}

// A folder that cannot be opened gives an empty list, the same as an empty folder. Names are
// gathered and the handle closed before items are built, so DeleteTree holds no open folder while
// it recurses.
std::vector<FolderItem> FolderItem::Children() const {
  std::vector<std::string> names;
  if (DIR* d = IsValid() ? opendir(path_.c_str()) : nullptr) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
  }
  // readdir promises no order. Sorting by bytes makes the result repeatable, with "B" before "a".
  std::sort(names.begin(), names.end());
  std::vector<FolderItem> items;
  for (const auto& n : names) items.push_back(Child(n));
  return items;
}

bool FolderItem::CreateFolder(unsigned permissions) const {
  if (!IsValid()) return Failed("invalid item", "");
  // The process umask can still remove bits from the permissions. A folder that is already there
  // counts as success, also when another process made it a moment earlier.
  if (mkdir(path_.c_str(), static_cast<mode_t>(permissions & 07777)) == 0 || (errno == EEXIST && IsFolder())) return true;
  return Failed("cannot create the folder", path_);
}

bool FolderItem::CreateFolders() const {
  if (!IsValid()) return Failed("invalid item", "");
  if (IsFolder()) return true;
  // One call per missing parent, each holding its path: a path no folder
  // can have is refused before the first.
  if (path_.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return Failed("cannot create the folder", path_.substr(0, 256) + "...");
  }
  // With only "/a" present, "/a/b/c" first recurses to make "/a/b" and then makes "/a/b/c". The
  // recursion stops at the first ancestor that is a folder. Parents made before a failure stay.
  FolderItem parent = Parent();
  if (parent.IsValid() && !parent.IsFolder() && !parent.CreateFolders()) return false;
  return CreateFolder();
}

bool FolderItem::Delete() const {
  struct stat st {};
  if (!IsValid() || lstat(path_.c_str(), &st) != 0) return Failed("cannot find", path_);
  if (DeleteHook()) {
    if (int code = DeleteHook()(path_)) {
      errno = code;
      return Failed("cannot delete", path_);
    }
  }
  // rmdir takes only an empty folder; DeleteTree is the call for a full one. A link is unlinked
  // itself and its target stays, because the mode came from lstat.
  int r = S_ISDIR(st.st_mode) ? rmdir(path_.c_str()) : unlink(path_.c_str());
  return r == 0 || Failed("cannot delete", path_);
}

// Goes depth first, since a folder must be empty before Delete can remove it. The first failure
// ends the walk, and what was deleted by then stays deleted. The delete hook runs for each entry
// through Delete.
bool FolderItem::DeleteTree() const {
  struct stat st {};
  if (!IsValid() || lstat(path_.c_str(), &st) != 0) return Failed("cannot find", path_);
  if (S_ISDIR(st.st_mode))  // lstat: a link to a folder is not a folder here
    for (const auto& c : Children())
      if (!c.DeleteTree()) return false;
  return Delete();
}

// An existing file with the new name is replaced, as rename does; RenameWithoutReplacing refuses
// instead. The item takes the new path only after success, so after a failure it still names the
// old one.
bool FolderItem::Rename(const std::string& newName) {
  if (!ValidChildName(newName)) {
    errno = EINVAL;
    return Failed("bad new name for", path_);
  }
  FolderItem target = Parent().Child(newName);
  if (rename(path_.c_str(), target.path_.c_str()) != 0) return Failed("cannot rename", path_);
  path_ = target.path_;
  return true;
}

bool FolderItem::RenameWithoutReplacing(const std::string& newName) {
  if (!ValidChildName(newName)) {
    errno = EINVAL;
    return Failed("bad new name for", path_);
  }
  FolderItem target = Parent().Child(newName);
  // The kernel refuses the rename when the target exists, with no window
  // between a check and the rename.
  if (renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.path_.c_str(), RENAME_NOREPLACE) != 0) {
    // Only these two codes can mean that the flag is not supported. Others, such as EEXIST, are
    // the real answer and must not reach the plain rename, which would replace the target.
    if (errno != EINVAL && errno != ENOSYS) return Failed("cannot rename", path_);
    // A file system without the flag: check, then rename.
    struct stat st {};
    // lstat makes a dangling link count as a taken name. Its success leaves no error code, so
    // EEXIST is set by hand for Failed.
    if (lstat(target.path_.c_str(), &st) == 0) {
      errno = EEXIST;
      return Failed("cannot rename", path_);
    }
    if (rename(path_.c_str(), target.path_.c_str()) != 0) return Failed("cannot rename", path_);
  }
  path_ = target.path_;
  return true;
}

// A folder as destination receives the copy under the same name: "/a/x" copied to folder "/b"
// becomes "/b/x". Unlike MoveTo, this item keeps naming the source.
bool FolderItem::CopyTo(const FolderItem& destination) const {
  FolderItem target = destination.IsFolder() ? destination.Child(Name()) : destination;
  std::optional<std::string> data = ReadFile(path_, kCopyLimit);
  if (!data) return Failed("cannot read", path_);
  try {
    WriteFileAtomically(target.path_, *data);
  } catch (const IOException& e) {
    FailedWithout(e.what());
    return false;
  }
  return true;
}

// rename cannot cross file systems, so such a move fails with EXDEV and nothing is copied instead.
// On success the item follows the file to its new path.
bool FolderItem::MoveTo(const FolderItem& destination) {
  FolderItem target = destination.IsFolder() ? destination.Child(Name()) : destination;
  if (!target.IsValid()) return Failed("invalid destination for", path_);
  if (rename(path_.c_str(), target.path_.c_str()) != 0) return Failed("cannot move", path_);
  path_ = target.path_;
  return true;
}

bool FolderItem::MoveToTrash() const {
  if (!Exists()) return Failed("cannot find", path_);
  if (DeleteHook()) {
    if (int code = DeleteHook()(path_)) {
      errno = code;
      return Failed("cannot move to the trash", path_);
    }
  }
  if (!QFile::moveToTrash(QString::fromStdString(path_))) {
    FailedWithout("cannot move " + path_ + " to the trash");
    return false;
  }
  return true;
}

bool FolderItem::Reveal() const { return Exists() && Workspace().Reveal(path_); }

std::string FolderItem::LastError() { return lastError; }
int FolderItem::LastErrorCode() { return lastErrorCode; }

// --- special folders -------------------------------------------------------------

void SetApplicationFolders(const std::string& application, const std::string& resources) {
  ApplicationOverride() = application;
  ResourcesOverride() = resources;
}

// Only builds the path; the folder may not exist yet, and callers that need it must create it.
FolderItem GetSpecialFolder(SpecialFolder which) {
  const std::string dataHome = Env("XDG_DATA_HOME", Home() + "/.local/share");
  switch (which) {
    case SpecialFolder::Home: return FolderItem(Home());
    case SpecialFolder::Preferences: return FolderItem(Env("XDG_CONFIG_HOME", Home() + "/.config"));
    case SpecialFolder::ApplicationData: return FolderItem(dataHome);
    case SpecialFolder::SharedApplicationData: return FolderItem("/usr/local/share");
    case SpecialFolder::Temporary: return FolderItem(Env("TMPDIR", "/tmp"));
    case SpecialFolder::Desktop:
      return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
    case SpecialFolder::Documents:
      return FolderItem(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    case SpecialFolder::UserProfiles: return FolderItem(dataHome + "/icc");
    // The test world moves these two into its own folder (as the profile
    // folders of colorsync do).
    case SpecialFolder::LocalProfiles: return FolderItem(Env("TAVREL_LOCAL_PROFILES", "/usr/local/share/color/icc"));
    case SpecialFolder::SystemProfiles: return FolderItem(Env("TAVREL_SYSTEM_PROFILES", "/usr/share/color/icc"));
    case SpecialFolder::Application:
      return FolderItem(ApplicationOverride().empty() ? ExecutableFolder() : ApplicationOverride());
    case SpecialFolder::Resources:
      // From "/usr/bin" this gives "/usr/bin/../share/tavrel", which the kernel resolves to
      // "/usr/share/tavrel" if bin is no link. Setting an empty override brings this default back.
      return FolderItem(ResourcesOverride().empty() ? ExecutableFolder() + "/../share/tavrel" : ResourcesOverride());
  }
  return {};
}

// --- streams ---------------------------------------------------------------------

std::unique_ptr<TextInputStream> TextInputStream::Open(const FolderItem& file, size_t maxBytes) {
  std::optional<std::string> data = file.IsValid() ? ReadFile(file.Path(), maxBytes) : std::nullopt;
  if (!data) throw IOException("cannot open " + file.Path());
  auto s = std::unique_ptr<TextInputStream>(new TextInputStream);
  s->data_ = std::move(*data);
  return s;
}

std::string TextInputStream::ReadAll() {
  std::string rest = data_.substr(pos_);
  pos_ = data_.size();
  return rest;
}

// Ends a line at "\n", "\r" or "\r\n". In "a\r\nb" the end is at 1 and the position moves to 3, so
// the pair counts once. An empty result can be a blank line or the end of the data; EndOfFile
// tells which.
std::string TextInputStream::ReadLine() {
  size_t end = data_.find_first_of("\r\n", pos_);
  std::string line = data_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
  if (end == std::string::npos) pos_ = data_.size();
  else pos_ = end + ((data_[end] == '\r' && end + 1 < data_.size() && data_[end + 1] == '\n') ? 2 : 1);
  return line;
}

bool TextInputStream::EndOfFile() const { return pos_ >= data_.size(); }

// Does not touch the disk: a path that cannot be written shows up only at Close.
std::unique_ptr<TextOutputStream> TextOutputStream::Create(const FolderItem& file) {
  if (!file.IsValid()) throw IOException("invalid file");
  auto s = std::unique_ptr<TextOutputStream>(new TextOutputStream);
  s->file_ = file;
  return s;
}

std::unique_ptr<TextOutputStream> TextOutputStream::Append(const FolderItem& file) {
  auto s = Create(file);
  s->append_ = true;
  return s;
}

// An exception must not leave a destructor. Callers that need to know whether the text was stored
// call Close themselves.
TextOutputStream::~TextOutputStream() {
  try {
    Close();
  } catch (const IOException&) {
    // a stream dropped without Close has nobody to tell
  }
}

void TextOutputStream::Write(const std::string& text) {
  if (closed_) throw IOException("the stream is closed");
  buffer_ += text;
}

void TextOutputStream::WriteLine(const std::string& text) { Write(text + "\n"); }

void TextOutputStream::Close() {
  if (closed_) return;
  // Set before the writing, so after a failed Close the destructor does not try again and perhaps
  // append the text late.
  closed_ = true;
  if (!append_) {
    WriteFileAtomically(file_.Path(), buffer_);
    return;
  }
  int fd = open(file_.Path().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) throw IOException("cannot open " + file_.Path());
  // What is appended goes whole or not at all: an append cut short (a full
  // disk, the file-size limit) is taken back to the length before, so the
  // file never ends in part of it and the next append starts a line of its own.
  struct stat st {};
  const bool measured = fstat(fd, &st) == 0;
  if (!detail::WriteAll(fd, buffer_.data(), buffer_.size())) {
    // Saved at once, because ftruncate and close may overwrite errno before the message is built.
    const int error = errno;
    if (measured && ftruncate(fd, st.st_size) != 0) {
      // the bytes that went stay; the failure is told all the same
    }
    close(fd);
    throw IOException("cannot write " + file_.Path() + ": " + std::strerror(error), error);
  }
  fsync(fd);
  close(fd);
}

std::unique_ptr<BinaryStream> BinaryStream::Open(const FolderItem& file, bool writable) {
  // Without O_NONBLOCK opening a FIFO waits for its other end.
  const int fd = file.IsValid() ? open(file.Path().c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1;
  if (fd < 0) throw IOException("cannot open " + file.Path());
  auto s = std::unique_ptr<BinaryStream>(new BinaryStream);
  s->fd_ = fd;
  // A folder opens and cannot be read; whatever else is no regular file (a
  // FIFO, a device, a socket) is the same: it has no bytes to give or take.
  struct stat st {};
  // The open itself succeeds for these; Read and Write check the flag and throw. A failed fstat is
  // treated the same way.
  s->noBytes_ = fstat(fd, &st) != 0 || !S_ISREG(st.st_mode);
  return s;
}

// Empties an existing file at once, unlike the text stream, which leaves the old content until
// Close.
std::unique_ptr<BinaryStream> BinaryStream::Create(const FolderItem& file) {
  int fd = file.IsValid() ? open(file.Path().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666) : -1;
  if (fd < 0) throw IOException("cannot create " + file.Path());
  auto s = std::unique_ptr<BinaryStream>(new BinaryStream);
  s->fd_ = fd;
  return s;
}

BinaryStream::~BinaryStream() { Close(); }

int64_t BinaryStream::Length() const {
  struct stat st {};
  return fd_ >= 0 && fstat(fd_, &st) == 0 ? st.st_size : 0;
}

int64_t BinaryStream::Position() const { return fd_ >= 0 ? lseek(fd_, 0, SEEK_CUR) : 0; }

// A position past the end is allowed; a write there leaves a gap that reads as zeros.
void BinaryStream::SetPosition(int64_t position) {
  if (fd_ < 0 || position < 0 || lseek(fd_, position, SEEK_SET) < 0) throw IOException("cannot seek");
}

bool BinaryStream::EndOfFile() const { return Position() >= Length(); }

// One read may return less than asked, so it loops until the count is reached or the file ends.
// With 10 bytes left and a count of 16, the result has 10 bytes; at the end it is empty, with no
// exception.
Bytes BinaryStream::Read(size_t count) {
  if (fd_ < 0) throw IOException("the stream is closed");
  if (noBytes_) throw IOException("cannot read");
  Bytes out(count);
  size_t got = 0;
  while (got < count) {
    ssize_t n = read(fd_, out.data() + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw IOException("cannot read");
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return out;
}

void BinaryStream::Write(const std::string& bytes) { Write(Bytes(bytes.begin(), bytes.end())); }

// Continues after partial writes and interrupted calls. When it throws, the bytes already written
// stay in the file and the position has moved past them.
void BinaryStream::Write(const Bytes& bytes) {
  if (fd_ < 0) throw IOException("the stream is closed");
  if (noBytes_) throw IOException("cannot write");
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw IOException("cannot write");
    done += static_cast<size_t>(n);
  }
}

// Growing fills with zeros. The position does not move, so after shrinking it can lie past the
// end, where EndOfFile is true.
void BinaryStream::SetLength(int64_t length) {
  if (fd_ < 0 || length < 0 || ftruncate(fd_, length) != 0) throw IOException("cannot set the length");
}

// The descriptor set to -1 makes a second Close, such as the destructor's, do nothing. After it
// Length and Position give 0, while reading, writing and seeking throw.
void BinaryStream::Close() {
  if (fd_ < 0) return;
  fsync(fd_);
  close(fd_);
  fd_ = -1;
}

}  // namespace fw

namespace fw::testing {

// Passing an empty function removes the hook. It stays set for later deletions until replaced.
void SetDeleteHook(std::function<int(const std::string& path)> hook) { DeleteHook() = std::move(hook); }

}  // namespace fw::testing
