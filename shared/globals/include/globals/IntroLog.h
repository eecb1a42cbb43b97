// The diagnostic object log: on request, a snapshot of an object (moment,
// calling method, call stack, memory in use, live objects, and its
// properties by introspection), collected in memory and rendered from a
// template, or appended to a file as enciphered, length-prefixed records.
//
// Records are Blowfish-CBC under the log key of the deployment settings
// ("introLogKey", 16 decimal digits), each with a random IV of its own
// written before the cipher text; the decimal length prefix (at least four
// digits) counts IV and cipher text. Without a key, or when enciphering
// fails, a record is dropped: nothing is ever written in the clear.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/variant.h"

// An object the log can take a snapshot of. C++ has no introspection, so a
// class that wants its properties logged lists them; reading a name or a
// value may throw, and that property is then left out.
class IntroItem {
 public:
  virtual ~IntroItem() = default;
  virtual size_t PropertyCount() const { return 0; }
  virtual std::string PropertyName(size_t index) const;
  virtual fw::Variant PropertyValue(size_t index) const;
  // Threads are logged without their properties.
  virtual bool IsThread() const { return false; }
};

class IntroLogEntry {
 public:
  // Takes the snapshot, pausing 10 ms between its steps so that the
  // framework's other threads run. A nil item gives an entry without
  // properties.
  IntroLogEntry(std::shared_ptr<const IntroItem> item, std::string info);

  // The entry rendered by a template: the first occurrence of each
  // placeholder ("#MO#", "#DAY#", "#YR#", "#HR#", "#MIN#", "#SEC#", "#ID#",
  // "#METH#", "#INFO#", "#STACK#", "#PROP#", "#MEM#", "#COUNT#") is replaced,
  // in this order, in the text built so far.
  std::string ToFormattedString(const std::string& format) const;

  int64_t AppMemory = 0;       // bytes resident when the entry was made
  int64_t AppObjectCount = 0;  // live plugin objects at that moment
  std::string Information;
  std::shared_ptr<const IntroItem> Item;
  int64_t ItemID = 0;
  std::string Method;                      // second entry of the stack, or ""
  std::optional<fw::Dictionary> Properties;  // nullopt for a thread or a nil item
  std::vector<std::string> Stack;          // innermost first
  fw::Date When;

 private:
  void GetObjectProperties();
  std::string PropsToString() const;
  std::string StackToString() const;
};

class IntroLog {
 public:
  // saveType 0: every entry is appended to the file, enciphered; 1: entries
  // are kept in memory, the file is created empty now and CreateLog writes
  // the whole log into it as plain text; 2: entries are kept in memory only;
  // any other value: entries are dropped. A file that cannot be opened
  // leaves the log without one.
  IntroLog(int64_t saveType, std::string logFormat, std::optional<fw::FolderItem> file);
  ~IntroLog();  // closes the file
  IntroLog(const IntroLog&) = delete;
  IntroLog& operator=(const IntroLog&) = delete;

  void AddEntry(std::shared_ptr<const IntroItem> item, const std::string& info);
  // Writes ToString at the stream's position; nothing without an open file.
  void CreateLog();
  // The length-prefixed record of text; nullopt without a valid log key or
  // when the cipher fails.
  std::optional<std::string> EncryptString(const std::string& text) const;
  // The entries rendered, two line ends between consecutive ones.
  std::string ToString() const;

  std::vector<std::shared_ptr<IntroLogEntry>> Entries;
  std::optional<fw::FolderItem> FilePath;
  std::string LogFormat;
  std::unique_ptr<fw::BinaryStream> myStream;
  int64_t SaveType = 0;
};
