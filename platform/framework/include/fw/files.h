// Files and folders, text and binary streams, and the safe ways of writing
// files: atomic replacement and locked read-change-write of shared files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/variant.h"

namespace fw {

// A path in the file system; the file need not exist. A FolderItem made from
// a bad child name (empty, ".", "..", or holding "/" or NUL) is invalid: it
// does not exist and every change on it fails.
class FolderItem {
 public:
  FolderItem() = default;
  explicit FolderItem(std::string path);  // made absolute
  bool IsValid() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  std::string Name() const;
  FolderItem Parent() const;
  FolderItem Child(const std::string& name) const;

  bool Exists() const;  // a dangling link exists as a link
  bool IsFolder() const;
  bool IsLink() const;
  // True when it exists and this process may write to it (a file's content,
  // a folder's entries).
  bool IsWriteable() const;
  int64_t Length() const;  // bytes, 0 when not a file
  Date ModificationDate() const;

  // Entries of a folder sorted by name (bytewise), without "." and "..".
  std::vector<FolderItem> Children() const;

  // Each returns false on failure and leaves the error text in LastError().
  // One level; true when it exists already as a folder. `permissions` is
  // reduced by the umask (0700 keeps a folder private to its user).
  bool CreateFolder(unsigned permissions = 0777) const;
  bool CreateFolders() const;            // every missing level
  bool Delete() const;                   // a file, a link (not its target) or an empty folder
  bool DeleteTree() const;               // a folder with everything below it; links are removed, not followed
  bool Rename(const std::string& newName);  // within the same folder
  // The same, but fails (EEXIST) rather than replace an item of that name.
  bool RenameWithoutReplacing(const std::string& newName);
  bool CopyTo(const FolderItem& destination) const;  // a file; into a folder keeps the name
  bool MoveTo(const FolderItem& destination);
  bool MoveToTrash() const;              // the freedesktop trash of the user
  bool Reveal() const;                   // shows it in the file manager (through the workspace service)
  static std::string LastError();
  // The system's error number of the last failure (errno; EIO where the
  // failure had none of its own).
  static int LastErrorCode();

  friend bool operator==(const FolderItem& a, const FolderItem& b) { return a.path_ == b.path_; }

 private:
  std::string path_;
};

// A variable below that is unset, not absolute or longer than any path
// counts as unset, and its default stands.
enum class SpecialFolder {
  Home,                   // $HOME, default the password database's home
  Preferences,            // $XDG_CONFIG_HOME, default ~/.config
  ApplicationData,        // $XDG_DATA_HOME, default ~/.local/share
  SharedApplicationData,  // /usr/local/share
  Temporary,              // $TMPDIR, default /tmp
  Desktop,
  Documents,
  UserProfiles,           // $XDG_DATA_HOME/icc
  LocalProfiles,          // /usr/local/share/color/icc
  SystemProfiles,         // /usr/share/color/icc
  Application,            // the folder of the running executable
  Resources,              // the installed data beside the executable: <Application>/../share/tavrel
};
FolderItem GetSpecialFolder(SpecialFolder which);
// Replaces where Application and Resources point (installed layouts, tests).
void SetApplicationFolders(const std::string& application, const std::string& resources);

// --- streams ---------------------------------------------------------------

// What ReadFile reads of a file whose kind names no bound of its own.
constexpr size_t kReadFileLimit = size_t{64} << 20;

class TextInputStream {
 public:
  // The whole file, read at once as ReadFile reads it; IOException when it
  // cannot be read (missing, not a regular file, longer than `maxBytes`).
  static std::unique_ptr<TextInputStream> Open(const FolderItem& file, size_t maxBytes = kReadFileLimit);
  std::string ReadAll();
  // One line without its end; CR, LF and CR LF all end a line.
  std::string ReadLine();
  bool EndOfFile() const;
  void Close() {}

 private:
  std::string data_;
  size_t pos_ = 0;
};

// Writing a file replaces it atomically when the stream is closed: the text
// goes to a temporary file in the same folder, which is flushed and renamed
// over the old file. Append opens the file itself and adds at its end, all
// of the text or, when the write fails, none of it (the file is cut back to
// its length before).
class TextOutputStream {
 public:
  static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);
  static std::unique_ptr<TextOutputStream> Append(const FolderItem& file);
  ~TextOutputStream();
  void Write(const std::string& text);
  void WriteLine(const std::string& text);  // ends with LF
  void Close();  // IOException when the file could not be written

 private:
  FolderItem file_;
  bool append_ = false;
  bool closed_ = false;
  std::string buffer_;
};

// Random access to a file's bytes. Open never waits for a FIFO's other end;
// a stream on anything that is no regular file (a folder, a FIFO, a device)
// opens and fails every read and write with IOException.
class BinaryStream {
 public:
  static std::unique_ptr<BinaryStream> Open(const FolderItem& file, bool writable);
  static std::unique_ptr<BinaryStream> Create(const FolderItem& file);  // empty, writable
  ~BinaryStream();
  int64_t Length() const;
  int64_t Position() const;
  void SetPosition(int64_t position);
  bool EndOfFile() const;
  Bytes Read(size_t count);  // fewer at the end
  void Write(const Bytes& bytes);
  void Write(const std::string& bytes);
  void SetLength(int64_t length);
  void Close();

 private:
  int fd_ = -1;
  bool noBytes_ = false;  // not a regular file
};

// --- safe writing ----------------------------------------------------------

// Replaces the file with `content`: a temporary file in the same folder (a
// name starting with "." and ending in ".tmp", which readers ignore) is
// written, flushed to disk and renamed over the old one, so a reader or a
// crash sees the old or the new content, never a mix. IOException on failure.
// Temporaries of this file that a killed writer left behind (this name's
// pattern, untouched for over a minute) are removed first.
void WriteFileAtomically(const std::string& path, const std::string& content);
// The whole content of a regular file of at most `maxBytes` bytes; nullopt,
// with errno set, when it is missing or unreadable, when it is not a regular
// file (EISDIR a folder, EINVAL a FIFO, device or socket) or when it is
// longer than the bound (EFBIG). It returns at once whatever lies at the
// path: the open never waits for a FIFO's writer. Every reader of a file
// the programs are handed goes through it, with the bound of its kind.
std::optional<std::string> ReadFile(const std::string& path, size_t maxBytes = kReadFileLimit);

// Rewrites a file that other processes share: under an exclusive flock (on a
// companion lock file beside it) the current content is read (nullopt when
// absent), `change` gives the new content, and it is written atomically.
// `change` returning nullopt leaves the file as it is. While another process
// holds the lock the caller waits without blocking (fw::WaitRealTime between
// tries), so events and other threads go on.
// The content is read as ReadFile reads it, within `maxBytes`.
void UpdateSharedFile(const std::string& path,
                      const std::function<std::optional<std::string>(const std::optional<std::string>&)>& change,
                      size_t maxBytes = kReadFileLimit);
// Runs `work` under the exclusive lock UpdateSharedFile takes for `path`,
// waiting for it the same way, for a change that reads and writes more than
// one file: `path` then names what those files share (their folder, whose
// companion lock file lies beside it). The lock is released when `work`
// returns or throws.
void WithSharedFileLock(const std::string& path, const std::function<void()>& work);
// Reads a shared file under a shared flock, waiting for it the same way.
// What is no regular file is answered at once as ReadFile answers it, with
// no lock file made beside it. A lock file is made only in a folder of the
// user's own that others cannot write; where none can be had (a folder the
// user may not write, another user's lock file, something else in its
// place) the file is read without it, which sees the whole of the old or
// the new content all the same, since writers replace it whole. The
// writers above, which need the lock, throw IOException without it.
std::optional<std::string> ReadSharedFile(const std::string& path, size_t maxBytes = kReadFileLimit);

namespace testing {
// Called at each step of an atomic write (1 temporary created, 2 content
// written, 3 flushed, 4 renamed, 5 folder flushed); for crash tests.
void SetAtomicWriteStepHook(std::function<void(int step)> hook);
// Asked before Delete removes a path or MoveToTrash moves one: an error
// number other than 0 makes that deletion fail with it (an empty function removes the hook). For
// tests of deletions that fail, which permissions cannot stage for the
// superuser.
void SetDeleteHook(std::function<int(const std::string& path)> hook);
}  // namespace testing

}  // namespace fw
