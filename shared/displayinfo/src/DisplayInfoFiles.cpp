// The record files: the folder, the file names, reading the folder into the
// store, writing one display's record, and SetAll. Every failure is
// reported in the module's message boxes; none leaves a half-written file.
#include <cerrno>
#include <vector>

#include "devicesupport/DeviceSupport.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/services.h"
#include "fw/text.h"
#include "globals/Globals.h"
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

// A message box titled with the application's name and version.
void TitledMessage(const std::string& text) {
  fw::MessageBoxRequest request;
  request.title = Utils::GetApplicationName(false) + " " + Utils::GetApplicationVersion();
  request.message = text;
  fw::ShowMessageBox(request);
}

void RenameToBad(fw::FolderItem file) {
  const std::string bad = BadFileName(file.Name());
  const fw::FolderItem target = file.Parent().Child(bad);
  if (target.Exists()) target.Delete();
  file.Rename(bad);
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

std::string RecordFileName(const std::string& computerName, const std::string& displayName) {
  const std::string computer = record_file::CutUtf8(record_file::FileNamePart(computerName), kMaxComputerNameBytes);
  std::string display = record_file::FileNamePart(displayName);
  const size_t budget = kMaxFileNameBytes - computer.size() - 1 - std::char_traits<char>::length(kFileNameEnd);
  if (display.size() > budget) {
    // The position ending tells two displays of one long name apart: it stays.
    const std::string sequence = GetSequence(display);
    std::string ending = sequence.empty() ? "" : "-" + sequence;
    if (ending.size() > budget) ending.clear();
    display = record_file::CutUtf8(display.substr(0, display.size() - ending.size()), budget - ending.size()) + ending;
  }
  return computer + "_" + display + kFileNameEnd;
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
    if (!IsRecordFileName(entry.Name())) continue;
    Record record;
    if (ReadRecord(entry, record) != 0) {
      RenameToBad(entry);
      continue;
    }
    if (NumRecords() >= kMaxDisplayInfoRecords) {
      TitledMessage("DisplayInfo.ReadDatabase - numRecords >= kMaxDisplayInfoRecords " + folder.Name());
      return;
    }
    internal::StoreRecord(std::move(record));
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
    TitledMessage(Lines({"DisplayInfo.ReadRecord", "err=" + std::to_string(code), "what=" + KindName(e),
                         "where=" + std::to_string(where), "name=" + file.Name()}));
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
    const int64_t code = FailureCode(e);
    fw::MsgBox(Lines({"DisplayInfo.WriteFields", "err1=0", "err2=" + std::to_string(code), "what=" + KindName(e),
                      "where=" + std::to_string(where)}));
    return code;
  }
}

void WriteRecord(const std::string& company, const std::string& application, const plugins::Lumtra& gamma) {
  const int64_t index = gamma.Get(LumtraProperty::mDI_Index);
  if (index == -1) {
    fw::MsgBox("DisplayInfo.WriteRecord--gamma.mDI_Index equals -1");
    return;
  }
  const Record record = RecordAt(index);
  int64_t where = 1;
  fw::FolderItem outfile;  // the folder or file obtained last
  bool streamOpened = false;
  std::string fileName;
  try {
    fw::XmlDocument document;
    where = 2;
    const std::string displayName = DeviceSupport::GetMonitorNameNEW(gamma.GetMonitorHandle());
    where = 3;
    if (WriteFields(record, document, displayName) != 0) return;
    where = 4;
    outfile = PreferencesUtils::GetFolderItemForPreferencesFolder(company, application);
    where = 5;
    outfile = outfile.Child(RecordFolderName());
    where = 6;
    if (!outfile.Exists() && !outfile.CreateFolder()) {
      const int error = errno;
      throw fw::IOException(fw::FolderItem::LastError(), error);
    }
    where = 7;
    const std::string computerName = Utils::GetComputerName();
    where = 8;
    fileName = RecordFileName(computerName, displayName);
    outfile = outfile.Child(fileName);
    if (!outfile.IsValid()) throw fw::IOException("\"" + fileName + "\" cannot name a file", EINVAL);
    where = 14;
    const std::string text = record_file::DocumentText(document);
    // Steps 9 to 16 of a rewrite in place are one atomic replacement here: a
    // reader in another process sees the old file or the new one, and the
    // temporary file's name (".<name>.<random>.tmp") is not one it reads.
    where = 15;
    streamOpened = true;
    fw::WriteFileAtomically(outfile.Path(), text);
    where = 16;
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (const std::exception& e) {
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
