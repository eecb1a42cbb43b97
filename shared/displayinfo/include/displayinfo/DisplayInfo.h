// Display records: one record of named text values per physical display
// (names, resolution, technology, controls, calibration dates and targets),
// kept in one process-wide store, bound to the display objects of the
// display list, and written as one small XML file per display and computer
// in the record folder that all three applications share.
//
// Every reader and writer of record values goes through a display object:
// GetValue and SetValue on a Lumtra whose mDI_Index names its record (-1
// while unbound). The keys are listed in displayinfo/DisplayInfoKeys.h.
//
// The store has no lock: everything runs on the main thread. Between
// processes each record file is replaced whole and atomically, so a reader
// in another process sees the old or the new file; writers take the record
// folder's shared-file lock and put only their own changes over what the
// file holds (WriteRecord), so no process undoes another's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fw/files.h"
#include "fw/variant.h"
#include "fw/xml.h"
#include "globals/PluginClasses.h"
#include "prefs/Utils.h"

namespace DisplayInfo {

// --- the store ------------------------------------------------------------------------

// Reading the record files stops at this many records; the store's slots
// are 0 to kMaxDisplayInfoRecords, so one is left for a record appended
// after a full read. Appends beyond that grow the store in memory.
constexpr int64_t kMaxDisplayInfoRecords = 1024;

// What GetValue answers for an unbound display, whatever the default.
constexpr const char* kUnboundValue = "DisplayInfo.GetValue";

// A record maps key to value, both text; keys compare without regard to
// letter case and keep the order in which they were first set.
using Record = fw::Dictionary;

// The records in the store (numRecords).
int64_t NumRecords();
// The record in slot `index`, as a handle on the store's own (a change
// through it is a change of the store); fw::OutOfBoundsException outside 0
// to NumRecords() - 1.
Record RecordAt(int64_t index);
// Empties the store.
void ClearStore();
// Puts a new empty record at slot NumRecords(), binds the display to it and
// answers its index.
int64_t AppendRecord(const plugins::Lumtra& gamma);

// The value of `key` in the display's record, `defaultValue` when the
// record has no such key, kUnboundValue when the display is unbound. A
// bound index that names no record throws fw::OutOfBoundsException.
std::string GetValue(const plugins::Lumtra& gamma, const std::string& key, const std::string& defaultValue = "");
// Sets `key` in the display's record (in memory; WriteRecord keeps it). On
// an unbound display shows "DisplayInfo.SetValue( <key>, <value> )
// gamma.mDI_Index equals -1" and changes nothing.
void SetValue(const plugins::Lumtra& gamma, const std::string& key, const std::string& value);
// Sets the display object's older single monitor kind from its display type
// and technology: desktop CRT 1, other desktop 0, laptop 3, front projector
// 2, anything else -1.
void SetOldMonitorType(const plugins::Lumtra& gamma);
// The part of a display name after its last "-" when that part is a
// number of decimal digits, else "" ("Panel-2" gives "2", "Panel-A" "").
std::string GetSequence(const std::string& displayName);

// --- the record files -------------------------------------------------------------------

// "DisplayInformation_ARM" on a computer with an Apple processor
// (sysinfo::IsAppleSilicon), else "DisplayInformation".
std::string RecordFolderName();
// The record folder inside the preference folder of company/application;
// an invalid FolderItem when none can be had. It need not exist.
fw::FolderItem RecordFolder(const std::string& company, const std::string& application);
// computer + "_" + display + "_Information.xml", each part without the
// characters Utils::ValidateFileName removes and without control characters
// or bytes that are not UTF-8. A name longer than 255 bytes is cut at a
// character boundary: the computer part to 64 bytes, then the display part,
// whose "-<number>" ending stays.
std::string RecordFileName(const std::string& computerName, const std::string& displayName);
// True for the entries reading takes: four characters or more, ending in
// ".xml" in any letter case.
bool IsRecordFileName(const std::string& name);
// The name an unreadable record file gets: its final ".xml" becomes ".BAD".
std::string BadFileName(const std::string& name);

// Replaces the store by the records of the record folder's files, in name
// order, at most kMaxDisplayInfoRecords. An unreadable file is reported and
// renamed to its ".BAD" name (an older file of that name is deleted), under
// the folder's lock and only when it is still unreadable there.
void ReadDatabase(const std::string& company, const std::string& application);
// Fills `record` from one record file. 0 when read; 9 when the file does
// not exist (reported); otherwise the error code of the failure, which is
// reported and never 0.
int64_t ReadRecord(const fw::FolderItem& file, Record& record);
// Every text node below `node`, in document order, sets the entry named
// after the element that holds it; later ones replace earlier ones.
void ReadFields(Record& record, const fw::XmlNode& node);

// Writes the display's bound record to its file, replacing it atomically,
// under the record folder's shared-file lock (fw::WithSharedFileLock on the
// folder). The file is read again first: the values this process changed
// since it read or last wrote that file go over what it holds now, the
// others stay as another process may have written them, and the record in
// the store becomes what was written. When the record comes from another
// file (or from none), all its values go over the file's.
//
// The file is RecordFileName's, unless it holds the record of a display
// with another UUID (a second display of the same name, or a record whose
// UUID was damaged): that file stays as it is, and the record goes to
// computer + "_" + display + " " + UUID + "_Information.xml", which the
// display keeps from then on. A file there that cannot be read is reported
// as reading reports it and renamed to its ".BAD" name first.
//
// On an unbound display shows "DisplayInfo.WriteRecord--gamma.mDI_Index
// equals -1" and writes nothing; a failure is reported and leaves the file
// as it was. Messages are shown after the lock is released. True when the
// file now holds the record; false after any failure (already reported).
bool WriteRecord(const std::string& company, const std::string& application, const plugins::Lumtra& gamma);
// Whether the user has been told that the records of company/application
// cannot be kept (their folder lies in the program's own folder, which
// takes no files either): a write of one that failed was no news, and the
// display object holds its values for the rest of the session.
bool RecordsUnkeptTold(const std::string& company, const std::string& application);
// Builds the record's document into `document`: the root
// "DisplayInformation" with the display name, one "Record" with the date
// and time, one element per key. 0 when built; otherwise the failure was
// reported and nothing must be written. A failure before the first key
// element passes to the caller.
int64_t WriteFields(const Record& record, fw::XmlDocument& document, const std::string& displayName);
// Sets `key` to `value` in the record of every display of
// Globals::gGammaTracker and writes each of those records.
void SetAll(const std::string& key, const std::string& value);

// --- binding ----------------------------------------------------------------------------

// Reads the record files of "Morvaleen"/application anew and binds every
// display object of the tracker (UpdateGamma).
void UpdateGammaObjects(const plugins::LumtraTracker& tracker,
                        const std::string& application = Utils::GetApplicationNameForPrefsFolder());
// Binds the display object to the first record in store order that is its
// display's: by UUID when the record holds one, else by system name,
// resolution and colour depth; then restores the display's remembered
// settings from it. A record lacking any of the keys copied is passed over.
// Unbound (-1) when no record matches.
void UpdateGamma(const plugins::Lumtra& gamma);

// --- filling ----------------------------------------------------------------------------

// Brings the display's record up to date with the display object and the
// system, creating and binding a new record when the display is unbound. In
// memory only. A failure while filling is reported and ends the filling.
void UpdateRecord(const plugins::Lumtra& gamma);
// Binds every display of Globals::gGammaTracker, fills its record and
// writes it.
void WriteDatabase(const std::string& company, const std::string& application);

// The make and model the user chose or confirmed for the display: stored as
// "Manufacturer" and "Model"; "DisplayNameUser" becomes make and model
// (UserNameForMakeModel) unless the user chose that name; the record is
// written in every case. On an unbound display: the messages of SetValue and
// WriteRecord, and nothing changes.
void SetMakeModel(const plugins::Lumtra& display, const std::string& make, const std::string& model);

// The record name of a display from the system's name and the make and model
// the identification found: a generic system name ("Color LCD", a generic
// plug-and-play name) becomes the model with the system name's sequence
// ("-2") after it; an empty one the model and "-1"; then the make goes in
// front unless the name holds it already (ignoring letter case). The
// analysis application keeps the system's name as it is.
std::string NameFromSystemName(const std::string& systemName, const std::string& make, const std::string& model);
// The user name SetMakeModel gives: nullopt when `userName` is one the user
// chose (not the record name, "-1", "-2", empty or generic); else make,
// a blank and model with the record name's sequence, the make (and the
// blank) left out when the model holds it; the record name when make and
// model are both empty.
std::optional<std::string> UserNameForMakeModel(const std::string& name, const std::string& userName,
                                                const std::string& make, const std::string& model);

}  // namespace DisplayInfo
