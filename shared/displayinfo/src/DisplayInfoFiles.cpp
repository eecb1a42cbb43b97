// The record files: the folder, the file names, reading the folder into the
// store, writing one display's record, and SetAll. Every failure is
// reported in the module's message boxes; none leaves a half-written file.
//
// Several processes write the folder (the applications, the development
// tools). A write is a read-modify-write of the record's file under the
// folder's shared-file lock that puts only the values this process changed
// since it last read or wrote that file over what the file holds now, so a
// value another process wrote in between stays. A record never replaces the
// file of another display: a file of the same name that holds another UUID
// is left as it is, and the record goes to a file of its own whose name
// ends in its display's UUID. A file that cannot be read is renamed to its
// ".BAD" name before anything is written in its place.
#include <cerrno>
#include <utility>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "displayinfo/DisplayInfoKeys.h"
#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "fw/thread.h"
#include "globals/Globals.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/Preferences.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "record_file.h"
#include "store.h"
#include "sysinfo/sysinfo.h"

namespace DisplayInfo {
namespace {

using internal::FailureCode;
using internal::KindName;
using internal::Lines;
using plugins::LumtraProperty;

constexpr const char* kRecordSuffix = ".xml";
constexpr const char* kBadSuffix = ".BAD";
constexpr const char* kFileNameEnd = "_Information.xml";
constexpr size_t kMaxFileNameBytes = 255;
constexpr size_t kMaxComputerNameBytes = 64;  // the longest host name Linux gives
constexpr int64_t kFileMissing = 9;

// A message box titled with the main application's name and this program's
// version (the display-analysis application names the main application too).
void TitledMessage(const std::string& text) {
  fw::MessageBoxRequest request;
  request.title = Utils::GetMainApplicationName() + " " + Utils::GetApplicationVersion();
  request.message = text;
  fw::ShowMessageBox(request);
}

void RenameToBad(fw::FolderItem file) {
  const std::string bad = BadFileName(file.Name());
  const fw::FolderItem target = file.Parent().Child(bad);
  if (target.Exists()) target.Delete();
  file.Rename(bad);
}

// What a record file holds now.
struct FileContent {
  enum class State { kAbsent, kRecord, kUnreadable } state = State::kAbsent;
  Record record;
  int64_t code = 0, where = 0;  // of the failure, for kUnreadable
  std::string kind;
};

FileContent LoadRecordFile(const fw::FolderItem& file) {
  FileContent content;
  int64_t where = 1;
  try {
    const std::string text = record_file::ReadRecordFile(file.Path());
    record_file::ParseRecordText(text, content.record, where);
    content.state = FileContent::State::kRecord;
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const fw::IOException& e) {
    // Nothing there, or a record folder that is no folder (the write reports that).
    if (e.ErrorNumber() == ENOENT || e.ErrorNumber() == ENOTDIR) return content;
    // A file too large to be a record is damaged; one that cannot be read at
    // all is never replaced.
    if (e.ErrorNumber() != EFBIG) throw;
    content = FileContent{FileContent::State::kUnreadable, Record(), FailureCode(e), 2, KindName(e)};
  } catch (const std::exception& e) {
    content = FileContent{FileContent::State::kUnreadable, Record(), FailureCode(e), where, KindName(e)};
  }
  return content;
}

// Renames an unreadable record file to its ".BAD" name, under the folder's
// lock and only while it is still unreadable: a writer may have put a whole
// record in its place since it was read.
void SetAsideUnreadable(const fw::FolderItem& folder, const fw::FolderItem& file) {
  const auto setAside = [&] {
    bool readable = false;
    try {
      readable = LoadRecordFile(file).state == FileContent::State::kRecord;
    } catch (const fw::IOException&) {
    }
    if (!readable) RenameToBad(file);
  };
  try {
    fw::WithSharedFileLock(folder.Path(), setAside);
  } catch (const fw::IOException&) {
    setAside();  // a folder whose lock cannot be had: renaming may still work
  }
}

std::string ReadFailureReport(const std::string& kind, int64_t code, int64_t where, const std::string& name) {
  return Lines({"DisplayInfo.ReadRecord", "err=" + std::to_string(code), "what=" + kind,
                "where=" + std::to_string(where), "name=" + name});
}

std::string FieldsFailureReport(const std::exception& e, int64_t where) {
  return Lines({"DisplayInfo.WriteFields", "err1=0", "err2=" + std::to_string(FailureCode(e)), "what=" + KindName(e),
                "where=" + std::to_string(where)});
}

// The record's display UUID: the record's own, else the display's.
std::string OwnUUID(const Record& record, const plugins::Lumtra& gamma) {
  const std::string uuid = record.Lookup(Keys::UUID, fw::Variant("")).StringValue();
  return uuid.empty() ? gamma.GetDeviceUUIDString() : uuid;
}

// True when the file's record belongs to another display than `uuid`.
bool HoldsAnotherDisplay(const FileContent& content, const std::string& uuid) {
  if (content.state != FileContent::State::kRecord || uuid.empty()) return false;
  const std::string theirs = content.record.Lookup(Keys::UUID, fw::Variant("")).StringValue();
  return !theirs.empty() && !fw::EqualsIgnoringCase(theirs, uuid);
}

// `current` with this process's changes put over it: every value of
// `record` when the record was not read from or last written to this file
// (or the file is new), else only the values that differ from what the file
// held then (and the keys removed since).
Record Merged(const Record& record, const internal::FileState& state, const std::string& path,
              const FileContent& current) {
  Record merged = current.state == FileContent::State::kRecord ? current.record.Clone() : Record();
  const bool sameFile = current.state == FileContent::State::kRecord && state.path == path;
  for (const fw::Variant& key : record.Keys()) {
    const std::string value = record.Value(key).StringValue();
    if (sameFile && state.values.HasKey(key) && state.values.Value(key).StringValue() == value) continue;
    merged.SetValue(key, value);
  }
  if (sameFile) {
    for (const fw::Variant& key : state.values.Keys())
      if (!record.HasKey(key) && merged.HasKey(key)) merged.Remove(key);
  }
  return merged;
}

// `record` made to hold exactly the values of `from`, in its order; the
// record stays the store's own object.
void Replace(Record& record, const Record& from) {
  record.Clear();
  for (const fw::Variant& key : from.Keys()) record.SetValue(key, from.Value(key));
}

std::string WriteFailureReport(const std::exception* error, const std::exception& failure,
                               const fw::FolderItem& outfile, bool streamOpened, int64_t where,
                               const std::string& fileName) {
  const int64_t code = FailureCode(failure);
  std::string text = "DisplayInfo.WriteRecord\n";
  if (outfile.IsValid()) {
    text += Lines({"outfile err=" + std::to_string(code),
                   std::string("outfile IsWriteable=") + (outfile.IsWriteable() ? "True" : "False"),
                   "outfile AbsolutePath=" + outfile.Path()});
  } else {
    text += "outfile=NIL\n";
  }
  text += streamOpened ? "txtOut err=" + std::to_string(code) + "\n" : "txtOut=NIL\n";
  if (error) text += "what=" + KindName(*error) + "\n";
  return text + Lines({"where=" + std::to_string(where), "name=" + fileName});
}

}  // namespace

// --- folder and names ----------------------------------------------------------------------

std::string RecordFolderName() {
  return sysinfo::IsAppleSilicon() ? "DisplayInformation_ARM" : "DisplayInformation";
}

fw::FolderItem RecordFolder(const std::string& company, const std::string& application) {
  const fw::FolderItem preferences = PreferencesUtils::GetFolderItemForPreferencesFolder(company, application);
  return preferences.IsValid() ? preferences.Child(RecordFolderName()) : fw::FolderItem();
}

bool RecordsUnkeptTold(const std::string& company, const std::string& application) {
  return PreferencesUtils::UnkeptFileTold(RecordFolder(company, application));
}

namespace {

// computer + "_" + display + tail + "_Information.xml"; only the display
// part is cut to keep within 255 bytes.
std::string FileName(const std::string& computerName, const std::string& displayName, const std::string& tail) {
  const std::string computer = record_file::CutUtf8(record_file::FileNamePart(computerName), kMaxComputerNameBytes);
  std::string display = record_file::FileNamePart(displayName);
  const size_t budget =
      kMaxFileNameBytes - computer.size() - 1 - tail.size() - std::char_traits<char>::length(kFileNameEnd);
  if (display.size() > budget) {
    // The position ending tells two displays of one long name apart: it stays.
    const std::string sequence = GetSequence(display);
    std::string ending = sequence.empty() ? "" : "-" + sequence;
    if (ending.size() > budget) ending.clear();
    display = record_file::CutUtf8(display.substr(0, display.size() - ending.size()), budget - ending.size()) + ending;
  }
  return computer + "_" + display + tail + kFileNameEnd;
}

// The name of a display's own file beside a file of the same name that
// holds another display's record: the display part ends in the UUID.
std::string OwnRecordFileName(const std::string& computerName, const std::string& displayName,
                              const std::string& uuid) {
  return FileName(computerName, displayName, " " + record_file::CutUtf8(record_file::FileNamePart(uuid), 64));
}

}  // namespace

std::string RecordFileName(const std::string& computerName, const std::string& displayName) {
  return FileName(computerName, displayName, "");
}

bool IsRecordFileName(const std::string& name) {
  return name.size() >= 4 && fw::EndsWithIgnoringCase(name, kRecordSuffix);
}

std::string BadFileName(const std::string& name) {
  if (!IsRecordFileName(name)) return name + kBadSuffix;
  return name.substr(0, name.size() - 4) + kBadSuffix;
}

// --- reading ----------------------------------------------------------------------------------

void ReadDatabase(const std::string& company, const std::string& application) {
  ClearStore();
  const fw::FolderItem folder = RecordFolder(company, application);
  if (!folder.IsValid()) {
    TitledMessage("DisplayInfo.ReadDatabase - there was an issue opening the database ");
    return;
  }
  if (!folder.Exists()) return;
  // Listed once, before anything is renamed, so that a renamed file cannot
  // shift the entries still to come.
  const std::vector<fw::FolderItem> entries = folder.Children();
  for (const fw::FolderItem& entry : entries) {
    if (IsRecordFileName(entry.Name())) {
      Record record;
      if (ReadRecord(entry, record) != 0) {
        SetAsideUnreadable(folder, entry);
      } else if (NumRecords() >= kMaxDisplayInfoRecords) {
        TitledMessage("DisplayInfo.ReadDatabase - numRecords >= kMaxDisplayInfoRecords " + folder.Name());
        return;
      } else {
        internal::StoreRecord(std::move(record), entry.Path());
      }
    }
    // In the analysis application a large folder does not stall the other
    // cooperative threads; the main application and the utility read on.
    if (Utils::kApplicationIdentity.kind == Utils::ApplicationKind::Analysis) fw::Thread::Yield();
  }
}

int64_t ReadRecord(const fw::FolderItem& file, Record& record) {
  const auto missing = [&] {
    TitledMessage("DisplayInfo.ReadRecord - there was an issue parsing the XML file (1) " + file.Name());
    return kFileMissing;
  };
  if (!file.Exists()) return missing();
  int64_t where = 1;
  try {
    where = 2;
    const std::string text = record_file::ReadRecordFile(file.Path());
    record_file::ParseRecordText(text, record, where);
    return 0;
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception& e) {
    const auto* io = dynamic_cast<const fw::IOException*>(&e);
    if (io && io->ErrorNumber() == ENOENT) return missing();  // gone since it was listed
    const int64_t code = FailureCode(e);
    TitledMessage(ReadFailureReport(KindName(e), code, where, file.Name()));
    return code;
  }
}

void ReadFields(Record& record, const fw::XmlNode& node) {
  // The rule of the preference files: the same walk serves both.
  Preferences::ReadFields(record, node);
}

// --- writing ----------------------------------------------------------------------------------

int64_t WriteFields(const Record& record, fw::XmlDocument& document, const std::string& displayName) {
  const fw::Date now = fw::Now();
  int64_t where = 1;
  try {
    record_file::BuildDocument(record, document, displayName, fw::ShortDate(now) + " " + fw::ShortTime(now), where);
    return 0;
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception& e) {
    if (where < 3) throw;  // no key element yet: the caller reports it
    fw::MsgBox(FieldsFailureReport(e, where));
    return FailureCode(e);
  }
}

bool WriteRecord(const std::string& company, const std::string& application, const plugins::Lumtra& gamma) {
  const int64_t index = gamma.Get(LumtraProperty::mDI_Index);
  if (index == -1) {
    fw::MsgBox("DisplayInfo.WriteRecord--gamma.mDI_Index equals -1");
    return false;
  }
  Record record = RecordAt(index);
  int64_t where = 1;
  fw::FolderItem outfile;  // the folder or file obtained last
  bool streamOpened = false;
  std::string fileName;
  bool recordWritten = false;
  // Shown once the lock is let go, so that no message box holds other
  // processes up: the report of a damaged file (titled, as reading shows
  // it) and that of a document that cannot be built.
  std::vector<std::pair<bool, std::string>> messages;
  const auto showMessages = [&] {
    for (const auto& [titled, text] : messages) {
      if (titled) TitledMessage(text);
      else fw::MsgBox(text);
    }
    messages.clear();
  };
  try {
    fw::XmlDocument document;
    where = 2;
    const std::string displayName = DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle());
    where = 3;
    // Built once from the record alone, so that a key that is no element
    // name is reported before any file is touched.
    if (WriteFields(record, document, displayName) != 0) return false;
    where = 4;
    outfile = PreferencesUtils::GetFolderItemForPreferencesFolder(company, application);
    where = 5;
    const fw::FolderItem folder = outfile.Child(RecordFolderName());
    outfile = folder;
    where = 6;
    if (!outfile.Exists() && !outfile.CreateFolder()) {
      const int error = errno;
      throw fw::IOException(fw::FolderItem::LastError(), error);
    }
    where = 7;
    const std::string computerName = Utils::GetComputerName();
    where = 8;
    fileName = RecordFileName(computerName, displayName);
    outfile = folder.Child(fileName);
    if (!outfile.IsValid()) throw fw::IOException("\"" + fileName + "\" cannot name a file", EINVAL);
    where = 9;
    fw::WithSharedFileLock(folder.Path(), [&] {
      where = 10;
      // The record's file: the display's own file when it has one, else the
      // named file unless that holds another display's record.
      const std::string uuid = OwnUUID(record, gamma);
      const std::string ownName = OwnRecordFileName(computerName, displayName, uuid);
      FileContent current;
      if (uuid.empty() || !folder.Child(ownName).Exists()) {
        current = LoadRecordFile(outfile);
        if (HoldsAnotherDisplay(current, uuid)) fileName = ownName;
      } else {
        fileName = ownName;
      }
      if (outfile.Name() != fileName) {
        outfile = folder.Child(fileName);
        current = LoadRecordFile(outfile);
      }
      where = 11;
      if (current.state == FileContent::State::kUnreadable) {
        messages.emplace_back(true, ReadFailureReport(current.kind, current.code, current.where, fileName));
        RenameToBad(outfile);
        current = FileContent{};
      }
      where = 12;
      const Record merged = Merged(record, internal::FileStateAt(index), outfile.Path(), current);
      fw::XmlDocument written;
      const fw::Date now = fw::Now();
      int64_t step = 1;
      try {
        record_file::BuildDocument(merged, written, displayName, fw::ShortDate(now) + " " + fw::ShortTime(now), step);
      } catch (const fw::RuntimeException& e) {
        // A key of the file that is no element name: the file stays as it is.
        if (step < 3) throw;
        messages.emplace_back(false, FieldsFailureReport(e, step));
        return;
      }
      where = 14;
      const std::string text = record_file::DocumentText(written);
      // Steps 9 to 16 of a rewrite in place are one atomic replacement here:
      // a reader in another process sees the old file or the new one, and
      // the temporary file's name (".<name>.<random>.tmp") is not one it reads.
      where = 15;
      streamOpened = true;
      fw::WriteFileAtomically(outfile.Path(), text);
      where = 16;
      Replace(record, merged);
      internal::FileStateAt(index) = internal::FileState{outfile.Path(), merged.Clone()};
      recordWritten = true;
    });
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception& e) {
    showMessages();
    // A record the user has been told cannot be kept is not reported again.
    if (PreferencesUtils::UnkeptFileTold(outfile)) return recordWritten;
    std::string report;
    try {
      report = WriteFailureReport(&e, e, outfile, streamOpened, where, fileName);
      fw::MsgBox(report);
    } catch (const fw::ThreadEndException&) {
      throw;
    } catch (const std::exception&) {
      fw::MsgBox(WriteFailureReport(nullptr, e, outfile, streamOpened, where, fileName));
    }
  }
  showMessages();
  return recordWritten;
}

void SetAll(const std::string& key, const std::string& value) {
  const plugins::LumtraTracker& tracker = Globals::gGammaTracker;
  for (plugins::Lumtra gamma = tracker.GetFirstGammaObject(); !gamma.IsNil();
       gamma = tracker.GetNextGammaObject(gamma)) {
    SetValue(gamma, key, value);
    WriteRecord(internal::kCompany, Utils::GetApplicationNameForPrefsFolder(), gamma);
  }
}

}  // namespace DisplayInfo
