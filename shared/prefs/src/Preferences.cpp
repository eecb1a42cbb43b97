// The preference store: no cache, every get re-reads the file, and every
// persisting set re-reads it, changes the store and rewrites it, under the
// file's exclusive lock with an atomic replacement (fw::UpdateSharedFile).
// Inside that locked section the overridable ReadFile and WriteFile work on
// the content read under the lock; the messages they raise are shown only
// after the lock is released, so a message box never holds other processes up.
#include "prefs/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "fw/exceptions.h"
#include "fw/services.h"
#include "preference_file.h"
#include "prefs/PreferencesUtils.h"

struct Preferences::Section {
  fw::FolderItem file;
  const std::optional<std::string>* current = nullptr;  // the content under the lock; nullopt when absent or unreadable
  int readErrno = 0;
  bool readFailed = false;  // the content did not parse: it is kept as ".bad" before being replaced
  bool unreadable = false;  // the file exists but could not be read: it is never replaced
  std::optional<std::string> output;  // what WriteFile built; nullopt leaves the file as it is
  std::vector<std::string> messages;
};

namespace {

void Show(const std::vector<std::string>& messages) {
  for (const std::string& m : messages) fw::MsgBox(m);
}

// A read failure that no later read will mend: a folder, a FIFO, a device
// or a socket where the file should be, or a file too long to be one.
bool Unusable(int readErrno) { return readErrno == EISDIR || readErrno == EINVAL || readErrno == EFBIG; }

}  // namespace

Preferences::Preferences(const std::string& company, const std::string& application, const std::string& fileName)
    : Preferences(company, application, fileName, DeferOpen{}) {
  Open();
}

Preferences::Preferences(const fw::FolderItem& file) : Preferences(file, DeferOpen{}) { Open(); }

Preferences::Preferences(const fw::FolderItem& file, DeferOpen) : mFileName(file.Name()), explicitFile_(file) {
  if (!explicitFile_->IsValid()) throw fw::InvalidArgumentException("Preferences: no file named");
}

Preferences::Preferences(const std::string& company, const std::string& application, const std::string& fileName,
                         DeferOpen)
    : mApplicationName(application), mCompanyName(company), mFileName(fileName) {}

Preferences::~Preferences() = default;

void Preferences::Open() {
  // Defaults first (in memory), then the file's values over them; the final
  // write adds every default the file lacked.
  SetDefaultValues();
  Update(nullptr);
}

fw::FolderItem Preferences::Locate() const {
  if (explicitFile_) return *explicitFile_;
  return PreferencesUtils::GetFolderItemForPreferencesFile(mCompanyName, mApplicationName, mFileName);
}

// --- getters ----------------------------------------------------------------------

std::string Preferences::GetValue(const std::string& key) {
  ReadFile();
  return mDB.Lookup(key, std::string()).StringValue();
}

bool Preferences::GetValueBoolean(const std::string& key) { return prefs_file::BooleanFromText(GetValue(key)); }

int64_t Preferences::GetValueInteger(const std::string& key) { return prefs_file::IntegerFromText(GetValue(key)); }

double Preferences::GetValueDouble(const std::string& key) { return prefs_file::DoubleFromText(GetValue(key)); }

// --- setters ----------------------------------------------------------------------

void Preferences::SetDefaultValues() {}

void Preferences::SetValue(const std::string& key, bool value) { Store(key, prefs_file::TextFromBoolean(value), true); }

void Preferences::SetValue(const std::string& key, int64_t value) {
  Store(key, prefs_file::TextFromInteger(value), true);
}

void Preferences::SetValue(const std::string& key, double value) { Store(key, prefs_file::TextFromDouble(value), true); }

void Preferences::SetValue(const std::string& key, const std::string& value, bool persist) {
  Store(key, value, persist);
}

void Preferences::ChangeValueInteger(const std::string& key, const std::function<int64_t(int64_t)>& change) {
  RefuseNonElementKey(key);
  Update([&] {
    const int64_t current = prefs_file::IntegerFromText(mDB.Lookup(key, std::string()).StringValue());
    mDB.SetValue(key, prefs_file::TextFromInteger(change(current)));
  });
}

void Preferences::RefuseNonElementKey(const std::string& key) {
  // A key becomes an element name; one that is none would make the file
  // unreadable, so it is refused before anything changes.
  if (!IsKeyName(key))
    throw fw::InvalidArgumentException("Preferences.SetValue: \"" + key + "\" is not an XML element name");
}

void Preferences::Store(const std::string& key, const std::string& text, bool persist) {
  RefuseNonElementKey(key);
  if (!persist) {
    mDB.SetValue(key, text);
    return;
  }
  Update([&] { mDB.SetValue(key, text); });
}

// --- the file ---------------------------------------------------------------------

void Preferences::ReadFile() {
  if (section_) {
    Section& s = *section_;
    if (!*s.current) {
      if (s.file.Exists()) {
        s.unreadable = true;
        s.messages.push_back(prefs_file::ReadPrefsMessage(s.readErrno, 4, s.file.Name()));
      }
      return;
    }
    const prefs_file::ReadOutcome outcome = prefs_file::ReadText(**s.current, mDB);
    if (!outcome.ok) {
      s.readFailed = true;
      s.messages.push_back(prefs_file::ReadPrefsMessage(outcome.err, outcome.where, s.file.Name()));
    }
    return;
  }
  if (unusable_) return;
  const fw::FolderItem file = Locate();
  if (!file.Exists()) return;
  // Files are replaced by renaming, so a plain read sees a whole file without
  // taking the lock (which a read-only folder could not even hold).
  errno = 0;
  const std::optional<std::string> content = fw::ReadFile(file.Path(), kMaxFileBytes);
  if (!content) {
    const int err = errno;
    unusable_ = Unusable(err);
    fw::MsgBox(prefs_file::ReadPrefsMessage(err, 4, file.Name()));
    return;
  }
  const prefs_file::ReadOutcome outcome = prefs_file::ReadText(*content, mDB);
  if (!outcome.ok) fw::MsgBox(prefs_file::ReadPrefsMessage(outcome.err, outcome.where, file.Name()));
}

void Preferences::WriteFile() {
  if (section_) {
    std::string failure;
    section_->output = prefs_file::WriteText(mDB, failure);
    if (!section_->output) section_->messages.push_back(failure);
    return;
  }
  // The file is read first, in the same hold of its lock: a change another
  // process made since this store last read it is kept.
  Update(nullptr);
}

void Preferences::DeleteFile() {
  const fw::FolderItem file = Locate();
  if (file.Exists()) file.Delete();
}

void Preferences::Update(const std::function<void()>& change) {
  if (section_) {
    // Called from an override inside a section: the section's own write
    // takes the change along.
    if (change) change();
    return;
  }
  if (unusable_) {
    if (change) change();
    return;
  }
  Section s;
  s.file = Locate();
  if (!s.file.IsValid()) {
    ReadFile();
    if (change) change();
    fw::MsgBox(prefs_file::WritePrefsMessage(0, 3, mFileName));
    return;
  }
  // A file the user has been told cannot be kept is not reported again.
  const bool told = PreferencesUtils::UnkeptFileTold(s.file);
  int where = s.file.Exists() ? 10 : 9;
  bool keptCopy = false;
  try {
    fw::UpdateSharedFile(s.file.Path(), [&](const std::optional<std::string>& current) -> std::optional<std::string> {
      s.readErrno = errno;
      if (!current && s.readErrno == EFBIG) {
        // Far too long to be read as a preference file: it is damaged, and
        // moved aside whole as its ".bad" copy (replacing an older one); the
        // values the store holds take its place.
        if (std::rename(s.file.Path().c_str(), (s.file.Path() + ".bad").c_str()) == 0) {
          keptCopy = true;
          s.messages.push_back(prefs_file::ReadPrefsMessage(EFBIG, 4, s.file.Name()));
        }
      }
      s.current = &current;
      where = 11;
      struct Leave {
        Section*& slot;
        ~Leave() { slot = nullptr; }
      } leave{section_};
      section_ = &s;
      ReadFile();
      if (change) change();
      where = 14;
      WriteFile();
      if (s.unreadable) {
        s.messages.push_back(prefs_file::WritePrefsMessage(s.readErrno, 10, mFileName));
        unusable_ = Unusable(s.readErrno);
        return std::nullopt;
      }
      if (!s.output) return std::nullopt;
      if (s.readFailed && current) {
        // Nothing of a file that could not be read is lost: it stays beside
        // the new one, replacing an older copy.
        where = 13;
        fw::WriteFileAtomically(s.file.Path() + ".bad", *current);
        keptCopy = true;
      }
      where = 15;
      return s.output;
    }, kMaxFileBytes);
    if (keptCopy) keptDamagedCopy_ = fw::FolderItem(s.file.Path() + ".bad");
  } catch (const fw::IOException& e) {
    if (!told) s.messages.push_back(prefs_file::WritePrefsMessage(e.ErrorNumber(), where, mFileName));
  }
  Show(s.messages);
}
