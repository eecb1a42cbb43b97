// The record store and the accessors every other part reads and sets
// record values through.
#include <vector>

#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/services.h"
#include "globals/AppInterface.h"
#include "store.h"

namespace DisplayInfo {
namespace {

using plugins::LumtraProperty;

// Slots 0 to numRecords - 1 hold the records; a slot at or past numRecords
// is no part of the store, whatever it held. The store owns its records.
std::vector<Record> gDisplayInfoDB(kMaxDisplayInfoRecords + 1);
// Runs parallel to gDisplayInfoDB: one slot number addresses a record and its file state, so both
// vectors must grow together.
std::vector<internal::FileState> gFileStates(kMaxDisplayInfoRecords + 1);
// Counts the records in use and is also the next free slot. The vectors' size is no substitute,
// since they start with kMaxDisplayInfoRecords + 1 blank slots.
int64_t gNumRecords = 0;

// The cast is sound only after the range test: an index of -1, the mark of an unbound display,
// would otherwise become a huge slot number.
size_t Checked(int64_t index) {
  if (index < 0 || index >= gNumRecords)
    throw fw::OutOfBoundsException("no display record " + std::to_string(index) + " (the store holds " +
                                   std::to_string(gNumRecords) + ")");
  return static_cast<size_t>(index);
}

// The reference points into the vector, so it must not be held across StoreRecord, whose growth
// can move the elements.
Record& Slot(int64_t index) { return gDisplayInfoDB[Checked(index)]; }

}  // namespace

namespace internal {

// Appends at slot gNumRecords, reusing a slot left blank at start or by ClearStore, and grows the
// vectors once these run out. The count rises last, so Checked refuses the slot until it is
// filled.
void StoreRecord(Record record, const std::string& path) {
  const size_t slot = static_cast<size_t>(gNumRecords);
  if (slot == gDisplayInfoDB.size()) {
    gDisplayInfoDB.emplace_back();
    gFileStates.emplace_back();
  }
  // The clone must be taken before the next line moves the record away. An empty path, as
  // AppendRecord passes, gets a blank record here instead.
  gFileStates[slot] = FileState{path, path.empty() ? Record() : record.Clone()};
  gDisplayInfoDB[slot] = std::move(record);
  ++gNumRecords;
}

FileState& FileStateAt(int64_t index) { return gFileStates[Checked(index)]; }

std::string KindName(const std::exception& error) {
  int64_t number = 0;
  std::string name;
  RunningApp().GetExceptionData(error, number, name);
  return name;
}

// Yields -1 for an exception without a number or with number 0, so the result is never 0.
int64_t FailureCode(const std::exception& error) {
  const auto* runtime = dynamic_cast<const fw::RuntimeException*>(&error);
  return runtime && runtime->ErrorNumber() != 0 ? runtime->ErrorNumber() : -1;
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace internal

int64_t NumRecords() { return gNumRecords; }

Record RecordAt(int64_t index) { return Slot(index); }

// Blanks the used slots and keeps the capacity. Displays keep their mDI_Index, so an old index
// throws in Checked until new records reach that slot, and then it finds one of those.
void ClearStore() {
  for (int64_t i = 0; i < gNumRecords; ++i) {
    gDisplayInfoDB[static_cast<size_t>(i)] = Record();
    gFileStates[static_cast<size_t>(i)] = internal::FileState{};
  }
  gNumRecords = 0;
}

// Binds the display to the slot StoreRecord fills next: with two records stored it gets index 2
// and the count becomes 3. Nothing may be stored between reading the count and the StoreRecord
// call.
int64_t AppendRecord(const plugins::Lumtra& gamma) {
  if (gamma.IsNil()) throw fw::NilObjectException("DisplayInfo.AppendRecord: no display object");
  const int64_t index = gNumRecords;
  gamma.Set(LumtraProperty::mDI_Index, index);
  internal::StoreRecord(Record(), "");
  return index;
}

std::string GetValue(const plugins::Lumtra& gamma, const std::string& key, const std::string& defaultValue) {
  const int64_t index = gamma.Get(LumtraProperty::mDI_Index);
  // An unbound display gets kUnboundValue, not the caller's default, which serves a bound record
  // lacking the key.
  if (index == -1) return kUnboundValue;
  const Record& record = Slot(index);
  return record.HasKey(key) ? record.Value(key).StringValue() : defaultValue;
}

void SetValue(const plugins::Lumtra& gamma, const std::string& key, const std::string& value) {
  const int64_t index = gamma.Get(LumtraProperty::mDI_Index);
  // An unbound display costs a message and the value is dropped; another index outside the store
  // throws from Slot instead.
  if (index == -1) {
    fw::MsgBox("DisplayInfo.SetValue( " + key + ", " + value + " ) gamma.mDI_Index equals -1");
    return;
  }
  Slot(index).SetValue(key, value);
}

// The display technology matters for desktops alone: type 1 with technology 1 gives 1, with
// another technology 0, while a laptop gives 3 whatever its panel.
void SetOldMonitorType(const plugins::Lumtra& gamma) {
  constexpr int64_t kTypeDesktop = 1, kTypeLaptop = 2, kTypeFrontProjector = 3;
  constexpr int64_t kTechnologyCRT = 1;
  constexpr int64_t kGA_MonitorUNK = -1, kGA_MonitorLCD = 0, kGA_MonitorCRT = 1, kGA_MonitorProjector = 2,
                    kGA_MonitorLaptop = 3;
  const int64_t type = gamma.Get(LumtraProperty::mDisplayType);
  int64_t kind = kGA_MonitorUNK;  // also rear projectors and digital frames
  if (type == kTypeDesktop) {
    kind = gamma.Get(LumtraProperty::mDisplayTechnology) == kTechnologyCRT ? kGA_MonitorCRT : kGA_MonitorLCD;
  } else if (type == kTypeLaptop) {
    kind = kGA_MonitorLaptop;
  } else if (type == kTypeFrontProjector) {
    kind = kGA_MonitorProjector;
  }
  gamma.SetMonitorType(kind);
}

// Takes the digits after the last dash, or the whole name when it has none: "Dell-2" gives "2" and
// "27" gives "27", but "Dell-2b" and "Dell-" give nothing. The result stays text, so leading zeros
// survive.
std::string GetSequence(const std::string& displayName) {
  const size_t dash = displayName.rfind('-');
  const std::string last = dash == std::string::npos ? displayName : displayName.substr(dash + 1);
  if (last.empty()) return "";
  for (char c : last) {
    if (c < '0' || c > '9') return "";
  }
  return last;
}

}  // namespace DisplayInfo
