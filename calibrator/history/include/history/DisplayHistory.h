// The calibration history file: every calibration, profiling run and check
// calibration of a display appends one "Record" to an XML file per computer
// and display, in the folder "DisplayHistory" of the application's
// preference folder. This module is the one writer and the one definition of
// the file's form; the history window reads what it writes.
//
// The form: UTF-8, an XML declaration, the root "DisplayHistory" with the
// attribute "DisplayName", then one "Record" per run with the attribute
// "DateTime" and 32 children in a fixed order. The file always ends with the
// 17 bytes of the root's closing tag; a new record replaces that tag with
// the record's text and the tag. The new bytes go to a temporary file in the
// same folder that is renamed over the old one, under the shared-file lock,
// so a crash leaves the old or the new file and never a torn one.
//
// Colour texts are X, Y and Z with six decimals joined by ";", always with
// "." as the decimal mark (older files may hold the user's decimal comma;
// readers accept both).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fw/files.h"
#include "fw/xml.h"
#include "globals/PluginClasses.h"

class CoreIterative;
struct ValidationPatch;
struct ValidationMetrics;

namespace DisplayHistory {

using plugins::XYZColor;
// The entries of a ramp; at least last index + 1 of them when the last index
// is 1 or more, not read otherwise.
using Ramp = std::span<const XYZColor>;

// The process codes of a record.
constexpr int64_t kProcessCalibration = 1;
constexpr int64_t kProcessProfiling = 3;
constexpr int64_t kProcessCheck = 4;

// The root's closing tag, with which every history file ends.
inline constexpr std::string_view kClosingTag = "</DisplayHistory>";

// Appends one record for the display of Globals::gGamma, creating the folder
// and the file when needed. Never throws and never ends the caller's run: a
// failure (no gGamma or gSensor, folder, file, disk) is shown once through
// Utils::DisplayError and the call returns with the file as it was.
void WriteFile(int64_t process, const XYZColor& black, const XYZColor& white, const XYZColor& red,
               const XYZColor& green, const XYZColor& blue, int64_t redLast, Ramp redRamp, int64_t grnLast,
               Ramp grnRamp, int64_t bluLast, Ramp bluRamp, int64_t whiLast, Ramp whiRamp);

// Builds into the empty `document` the root with one record of the display of
// Globals::gGamma. Reads the colorimeter's device information and keeps the
// serial number in Globals::gSensorSerial. fw::NilObjectException without
// gGamma or gSensor; fw::OutOfBoundsException for a ramp shorter than its
// last index says.
void CreateRecord(fw::XmlDocument& document, int64_t process, const XYZColor& black, const XYZColor& white,
                  const XYZColor& red, const XYZColor& green, const XYZColor& blue, int64_t redLast, Ramp redRamp,
                  int64_t grnLast, Ramp grnRamp, int64_t bluLast, Ramp bluRamp, int64_t whiLast, Ramp whiRamp);

// Appends the ramp element `name` to `record` and, for a last index L of 1 or
// more, L + 1 entries named by the first letter of `name` and the level
// (0 to 255) at which the entry was measured, each holding its colour text.
void WriteRamp(fw::XmlDocument& document, fw::XmlNode& record, const std::string& name, int64_t last, Ramp ramp);

// The level of ramp step i of a ramp with last index `last` (1 or more):
// the steps spread over 0 to 255 with the last at or just below 255.
int64_t RampLevel(int64_t i, int64_t last);

// X, Y and Z each as "#0.000000" with "." as the decimal mark, joined by ";".
std::string XYZ2Str(const XYZColor& color);

// These two write nothing: no record is kept of the refinement data or the
// check-calibration patches.
void WriteKVDData(const CoreIterative& task);
void WriteValidation(const std::vector<ValidationPatch>& patches, const ValidationMetrics& metrics);

// --- where the files are ------------------------------------------------------------

// "DisplayHistory_ARM" on a computer with an Apple processor, else
// "DisplayHistory". The program is never translated, so the processor alone
// decides, exactly as it does for the display-record folder.
std::string HistoryFolderName();
// The history folder in the application's preference folder; it need not
// exist.
fw::FolderItem HistoryFolder();
// The computer part of a file name and the "ComputerName" of a record: the
// host name as valid UTF-8 without control characters and without the
// characters Utils::ValidateFileName removes, at most 64 bytes.
std::string ComputerPart(const std::string& hostName);
// The display part of a file name: the display's name cleaned the same way.
std::string DisplayPart(const std::string& displayName);
// computer + "_" + display + "_History.xml" with both parts cleaned; the
// display part is cut (at a character boundary) so that the whole name keeps
// within 255 bytes.
std::string HistoryFileName(const std::string& hostName, const std::string& displayName);

// The new content of a history file: the document alone when there is no
// old file or it is empty; otherwise the old bytes without their closing
// tag, followed by the document's text from its first "<Record" on. nullopt
// when the old content does not end with the closing tag or is no whole
// history (it does not parse as one "DisplayHistory" element): the caller
// keeps that file aside, also one of whitespace alone.
std::optional<std::string> AppendedContent(const std::optional<std::string>& old, const std::string& document);

}  // namespace DisplayHistory
