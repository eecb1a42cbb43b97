// One preference file: a flat set of named text values kept as a small XML
// document (root "Preferences" with the writer's name in "App", one element
// per key). Several processes share a file, so the store keeps no cache:
// every get re-reads the file, and every persisting set (and every whole
// write) re-reads and rewrites it whole. Each read-modify-write runs under
// the file's exclusive lock and replaces the file atomically
// (fw::UpdateSharedFile), so a change another process made in between is
// never lost and no reader sees half a file.
//
// Subclasses supply defaults by overriding SetDefaultValues and may force
// values after each read by overriding ReadFile. Because a C++ base
// constructor cannot reach those overrides, a subclass constructs its base
// with DeferOpen and calls Open() as the last step of its own constructor.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "fw/files.h"
#include "fw/variant.h"
#include "fw/xml.h"

class Preferences {
 public:
  // The file fileName (".xml" appended when missing) in the folder
  // company/application of the preference folders; opened at once.
  Preferences(const std::string& company, const std::string& application, const std::string& fileName);
  // A store on one file named directly, outside the preference folders
  // (development tools); opened at once.
  explicit Preferences(const fw::FolderItem& file);
  // Marks a store that is not opened by its constructor: no defaults are put
  // and nothing is written before the first persisting set.
  struct DeferOpen {};
  // A store on one file named directly that is not opened: its gets only
  // read the file (a development tool that reads never writes).
  Preferences(const fw::FolderItem& file, DeferOpen);
  virtual ~Preferences();

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // The operations in class-table order.

  // ReadFile, then the stored text; "" when the key is absent.
  virtual std::string GetValue(const std::string& key);
  // ReadFile, then True exactly when the text, lower-cased, is "true".
  virtual bool GetValueBoolean(const std::string& key);
  // ReadFile, then the number the text begins with, truncated toward zero and
  // saturated to the 32-bit range (NaN and no number give 0).
  virtual int64_t GetValueInteger(const std::string& key);
  // Merges the file into the store: every element's text under its name, at
  // any depth, later occurrences winning; attributes, comments, CDATA and
  // whitespace-only text are ignored. A missing file changes nothing; one that
  // cannot be parsed shows the "Preferences.ReadPrefs" message and keeps what
  // the store held.
  virtual void ReadFile();
  // Puts the defaults (with persist false); empty here.
  virtual void SetDefaultValues();
  // The persisting setters: ReadFile, store the value's text, WriteFile, all
  // under the file's lock. A key that is no XML element name is refused with
  // fw::InvalidArgumentException before anything changes.
  virtual void SetValue(const std::string& key, bool value);        // "True" / "False"
  virtual void SetValue(const std::string& key, int64_t value);     // decimal text
  // With persist the same as above; without, only the in-memory value
  // changes (it reaches the file with this object's next write, and the next
  // read replaces it whenever the file holds the key).
  virtual void SetValue(const std::string& key, const std::string& value, bool persist);
  // ReadFile, then replaces the file's content with the document built from
  // the store, under one hold of the file's lock, so a change another
  // process made since this store last read the file is kept. A failure
  // shows the "Preferences.WriteFields" or "Preferences.WritePrefs" message
  // and leaves the old file in place; the store is unchanged.
  virtual void WriteFile();
  // Deletes the file when it exists; the store is unchanged; nothing is reported.
  virtual void DeleteFile();
  // ReadFile, then the number the text begins with ("." is the decimal mark).
  virtual double GetValueDouble(const std::string& key);
  // Persisting; the shortest text that reads back as the same number.
  virtual void SetValue(const std::string& key, double value);

  // An int is an Integer, never a Boolean; a C string is no Boolean either
  // (the String setter takes its persist flag explicitly).
  void SetValue(const std::string& key, int value) { SetValue(key, static_cast<int64_t>(value)); }
  void SetValue(const std::string& key, const char* value) = delete;

  // Persisting: ReadFile, store change(the key's number, as GetValueInteger
  // reads it), WriteFile, all under one hold of the file's lock, so two
  // processes changing one key (a counter) lose none of each other's
  // changes. A key that is no XML element name is refused as above.
  void ChangeValueInteger(const std::string& key, const std::function<int64_t(int64_t)>& change);

  // The copy "<name>.bad" this object kept of a file it could not read when
  // it replaced that file by one of the values it holds (defaults, at the
  // opening); nullopt while it replaced none. Set anew by each such
  // replacement; an application tells its user once.
  const std::optional<fw::FolderItem>& KeptDamagedCopy() const { return keptDamagedCopy_; }

  // No preference file comes near this; a longer one is a damaged file.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  // Merges the text nodes below `node` into `store` (see ReadFile).
  static void ReadFields(fw::Dictionary& store, const fw::XmlNode& node);
  // Builds the root and one element per entry into `document`. On failure
  // returns false with the "Preferences.WriteFields" message in `failure`.
  static bool WriteFields(const fw::Dictionary& store, fw::XmlDocument& document, std::string& failure);

  // True for a text that can name an element: a letter, "_", ":" or a
  // non-ASCII byte first, then also digits, "-" and ".".
  static bool IsKeyName(std::string_view key);

 protected:
  // Stores the names only; the subclass's constructor ends with Open().
  Preferences(const std::string& company, const std::string& application, const std::string& fileName, DeferOpen);
  // SetDefaultValues, ReadFile and WriteFile, through the overrides, with the
  // read and the write under one lock. A file that cannot be parsed is kept
  // beside it as "<name>.bad" before it is replaced.
  void Open();

  std::string mApplicationName;  // the application's folder (second level)
  std::string mCompanyName;      // the maker's folder (first level)
  fw::Dictionary mDB;            // key → text; keys compare without regard to case
  std::string mFileName;         // as the caller gave it

 private:
  struct Section;
  fw::FolderItem Locate() const;
  // ReadFile, `change`, then WriteFile, under the file's lock; messages are
  // shown after the lock is released.
  void Update(const std::function<void()>& change);
  void Store(const std::string& key, const std::string& text, bool persist);
  static void RefuseNonElementKey(const std::string& key);

  std::optional<fw::FolderItem> explicitFile_;
  std::optional<fw::FolderItem> keptDamagedCopy_;
  Section* section_ = nullptr;  // set while Update holds the lock
  // The file is no regular file, or one too long to be read: the user has
  // been told, and for the rest of the run the store holds its values in
  // memory only, without touching the file again.
  bool unusable_ = false;
};
