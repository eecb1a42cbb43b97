/*
 * Builds the record of one calibration run as XML and adds it to the history file kept for this
 * computer and display. WriteFile drives the path: it gets the display's name, has BuildRecord
 * fill a fresh document from the measured colours and the global display and sensor objects, makes
 * the folder if needed, and hands the text to WriteRecordFile. AppendedContent then either splices
 * the record into the old text or refuses that text, in which case SetAside renames the old file
 * before a new one takes its place. Failures end in an error display, while a thread-end exception
 * passes on to the caller.
 */
#include "history/DisplayHistory.h"

#include <cmath>
#include <exception>

#include "devicesupport/DeviceSupport.h"
#include "devicetext/DeviceText.h"
#include "displayinfo/DisplayInfo.h"
#include "fw/exceptions.h"
#include "fw/format.h"
#include "fw/xml.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "globals/RB_Access.h"
#include "prefs/PreferencesUtils.h"
#include "prefs/Utils.h"
#include "sysinfo/sysinfo.h"

namespace DisplayHistory {
namespace {

constexpr const char* kCompany = "Morvaleen";
constexpr const char* kFileSuffix = "_History.xml";
constexpr size_t kMaxFileNameBytes = 255;
constexpr size_t kMaxComputerPartBytes = 64;

// The display record values a record copies, by their keys, in the order
// they appear among the record's children.
constexpr const char* kRecordKeysBeforeComputer[] = {"SerialNumber", "Manufacturer", "ModelName", "DisplayName"};
// Kept apart from the first list because ComputerName, which does not come from the display
// record, stands between the two groups.
constexpr const char* kRecordKeysAfterComputer[] = {"DisplayType", "DisplayTechnology", "BacklightTechnology"};

// A file-name part: valid UTF-8, no control characters, none of the
// characters file names may not hold.
std::string FileNamePart(const std::string& text) {
  // ValidateFileName changes the string in place, so it gets this copy, after the control
  // characters are gone.
  std::string part = DeviceText::WithoutControls(text);
  Utils::ValidateFileName(part);
  return part;
}

std::string Cut(const std::string& text, size_t maxBytes) { return RB_Access::CutToBuffer(text, maxBytes + 1); }

// The element is added even when the text is empty, so the children after it keep their positions.
// The text is filtered because IsHistory refuses a file holding a character XML 1.0 does not
// allow, and one such character would keep the next record from being appended.
void AppendText(fw::XmlDocument& document, fw::XmlNode& parent, const std::string& name, const std::string& text) {
  fw::XmlNode element = parent.AppendChild(document.CreateElement(name));
  element.AppendChild(document.CreateTextNode(DeviceText::XmlCharacters(text)));
}

// "2024-03-05 14:07:09" becomes "20240305-140709".
std::string FileStamp(const fw::Date& date) {
  std::string stamp;
  for (char c : fw::SQLDateTime(date)) {
    if (c == ' ') {
      stamp += '-';
    } else if (c != '-' && c != ':') {
      stamp += c;
    }
  }
  return stamp;
}

// Renames a history file that cannot take a record to "<name>.bad-<stamp>"
// (with a counter when that name is taken), so nothing of it is lost.
void SetAside(const fw::FolderItem& file) {
  // "A_B_History.xml" becomes "A_B_History.xml.bad-20240305-140709", and a second one with the
  // same stamp ends in "-2". The name no longer ends in ".xml", so the history window does not
  // list it.
  const std::string base = file.Name() + ".bad-" + FileStamp(fw::Now());
  std::string name = base;
  for (int n = 2; file.Parent().Child(name).Exists(); ++n) name = base + "-" + std::to_string(n);
  // The rename works on a copy because the caller's item is const. A failure throws, which leaves
  // the update callback before it can return content for the old name.
  fw::FolderItem item = file;
  if (!item.Rename(name)) throw fw::IOException("cannot keep " + file.Path() + " aside: " + fw::FolderItem::LastError());
}

void WriteRecordFile(const fw::FolderItem& file, const std::string& document) {
  fw::UpdateSharedFile(file.Path(), [&](const std::optional<std::string>& old) -> std::optional<std::string> {
    // A file that is there but cannot be read must not be replaced.
    if (!old && file.Exists()) throw fw::IOException("cannot read " + file.Path());
    // No value here means that the old text cannot take a record. A new document without a record
    // throws instead, and the file is then not renamed.
    if (std::optional<std::string> content = AppendedContent(old, document)) return content;
    // The rename has to come before the return, because the returned document becomes the content
    // under the old name.
    SetAside(file);
    return document;
  });
}

void Report(const std::string& what, int64_t code) {
  Utils::DisplayError("The calibration history could not be written: " + what, code, "DisplayHistory", "WriteFile",
                      false, 6);
}

}  // namespace

// Apple silicon machines use a folder of their own, so histories written there stay apart from
// those of other machines.
std::string HistoryFolderName() { return sysinfo::IsAppleSilicon() ? "DisplayHistory_ARM" : "DisplayHistory"; }

// The history window finds its files through this function too, so a change of the path moves
// writer and viewer together.
fw::FolderItem HistoryFolder() {
  return PreferencesUtils::GetFolderItemForPreferencesFolder(kCompany, Utils::GetApplicationNameForPrefsFolder())
      .Child(HistoryFolderName());
}

// Serves both the file name and the record's ComputerName element, so the two carry the same cut
// text.
std::string ComputerPart(const std::string& hostName) {
  return Cut(FileNamePart(DeviceText::FromUTF8(hostName)), kMaxComputerPartBytes);
}

std::string DisplayPart(const std::string& displayName) { return FileNamePart(DeviceText::FromUTF8(displayName)); }

std::string HistoryFileName(const std::string& hostName, const std::string& displayName) {
  const std::string computer = ComputerPart(hostName);
  // The subtraction is unsigned and would wrap for a computer part above 242 bytes, which its cut
  // to 64 bytes rules out. A part of 10 bytes leaves 255 - 10 - 1 - 12 = 232 bytes for the
  // display's name, and the longest one leaves 178.
  const size_t room = kMaxFileNameBytes - computer.size() - 1 - std::string_view(kFileSuffix).size();
  return computer + "_" + Cut(DisplayPart(displayName), room) + kFileSuffix;
}

namespace {

// A whole history: one "DisplayHistory" element that parses, in valid UTF-8
// with only the characters XML 1.0 allows (the reader takes more, a strict
// one does not, and a record appended would not mend it).
bool IsHistory(const std::string& content) {
  if (fw::XmlCharacters(content) != content) return false;
  try {
    fw::XmlDocument document;
    document.LoadXml(content);
    return document.DocumentElement().Name() == "DisplayHistory";
  } catch (const fw::XMLException&) {
    return false;
  }
}

}  // namespace

// Returns the whole new content of the file: the new document itself when there is no old text,
// the old text with the record spliced in, or no value when the old text is unfit. The test of the
// ending is exact, so even a line break after the closing tag makes a file unfit.
std::optional<std::string> AppendedContent(const std::optional<std::string>& old, const std::string& document) {
  if (!old || old->empty()) return document;
  // A record appended to a file that does not parse would be as unreadable
  // as the rest of it.
  if (!old->ends_with(kClosingTag) || !IsHistory(*old)) return std::nullopt;
  // The piece runs from the record's start tag to the end of the new document and so brings its
  // own closing tag. A "<" in the display's name is escaped in the root's attribute, so the first
  // match is the element itself.
  const size_t record = document.find("<Record");
  if (record == std::string::npos) throw fw::InvalidArgumentException("the history document holds no record");
  return old->substr(0, old->size() - kClosingTag.size()) + document.substr(record);
}

// Semicolons part the values because HistoryReader::ReadNumber takes a point or a comma as decimal
// mark, and neither can then be mistaken for a separator.
std::string XYZ2Str(const XYZColor& color) {
  return fw::Format(color.X, "#0.000000") + ";" + fw::Format(color.Y, "#0.000000") + ";" +
         fw::Format(color.Z, "#0.000000");
}

// Spreads the entries 0 to last evenly over the 8-bit levels, shifted so that the last one lands
// at the top. With last = 3 the step is 64 and the offset trunc(255 - 192) = 63, giving 63, 127,
// 191, 255; with last = 2 it gives 84, 169, 254. A last of -1 would divide by zero, and WriteRamp
// returns before that.
int64_t RampLevel(int64_t i, int64_t last) {
  const double n = static_cast<double>(last) + 1.0;
  const int64_t offset = static_cast<int64_t>(std::trunc(255.0 - static_cast<double>(last) * 256.0 / n));
  return static_cast<int64_t>(std::trunc(static_cast<double>(i) * 256.0 / n + static_cast<double>(offset)));
}

void WriteRamp(fw::XmlDocument& document, fw::XmlNode& record, const std::string& name, int64_t last, Ramp ramp) {
  // The element goes in before the test for an empty ramp, so a record has its ramp elements even
  // when nothing was measured.
  fw::XmlNode element = record.AppendChild(document.CreateElement(name));
  if (last <= 0) return;
  // The caller's last index is checked against the real size before the loop reads up to and
  // including it.
  if (ramp.size() < static_cast<size_t>(last) + 1)
    throw fw::OutOfBoundsException(name + " has " + std::to_string(ramp.size()) + " entries, not " +
                                   std::to_string(last + 1));
  // The entries of "RedRamp" are named by the letter and their level, as in "R63" and "R127" for a
  // ramp of four.
  const std::string letter = name.substr(0, 1);
  for (int64_t i = 0; i <= last; ++i)
    AppendText(document, element, letter + std::to_string(RampLevel(i, last)), XYZ2Str(ramp[static_cast<size_t>(i)]));
}

namespace {

// CreateRecord for the display's name as the system gives it.
void BuildRecord(fw::XmlDocument& document, const std::string& displayName, int64_t process, const XYZColor& black,
                 const XYZColor& white, const XYZColor& red, const XYZColor& green, const XYZColor& blue,
                 int64_t redLast, Ramp redRamp, int64_t grnLast, Ramp grnRamp, int64_t bluLast, Ramp bluRamp,
                 int64_t whiLast, Ramp whiRamp) {
  const plugins::Lumtra& gamma = Globals::gGamma;
  const plugins::Vomerix& sensor = Globals::gSensor;
  const int64_t luminanceMode = gamma.Get(plugins::LumtraProperty::mLuminanceMode);
  const int64_t sensorType = sensor.GetSensorType();
  std::string version, serial;
  sensor.GetDeviceInformation(version, serial);
  // The serial number is also published globally, and it stays set even if writing the file fails
  // later.
  Globals::gSensorSerial = serial;

  // Date and time of one clock reading.
  const fw::Date now = fw::Now();
  const std::string date = fw::ShortDate(now), time = fw::ShortTime(now);

  fw::XmlNode root = document.AppendChild(document.CreateElement("DisplayHistory"));
  root.SetAttribute("DisplayName", DeviceText::XmlCharacters(DeviceText::FromUTF8(displayName)));
  fw::XmlNode record = root.AppendChild(document.CreateElement("Record"));
  record.SetAttribute("DateTime", date + " " + time);

  // The order of the children from here on is part of the format: HistoryReader::ReadRecord finds
  // the version and the colours by position, not by name. White, for instance, is the 21st child.
  // A version above 2 also keeps the reader from applying its repair of old comma-separated texts.
  AppendText(document, record, "Version", "3");
  AppendText(document, record, "DateCreated", date);
  AppendText(document, record, "TimeCreated", time);
  for (const char* key : kRecordKeysBeforeComputer) AppendText(document, record, key, DisplayInfo::GetValue(gamma, key, ""));
  AppendText(document, record, "ComputerName", ComputerPart(Utils::GetComputerName()));
  for (const char* key : kRecordKeysAfterComputer) AppendText(document, record, key, DisplayInfo::GetValue(gamma, key, ""));
  AppendText(document, record, "ApplicationID", Utils::GetApplicationName(false));
  AppendText(document, record, "ApplicationVersion", Utils::GetApplicationLongVersion());
  AppendText(document, record, "Platform", std::to_string(Globals::gPlatform));
  AppendText(document, record, "Process", std::to_string(process));
  AppendText(document, record, "VisualOrMeasured", std::to_string(luminanceMode + 1));
  AppendText(document, record, "SensorType", std::to_string(sensorType));
  // The version arrives as bytes in the device's own encoding, Latin-1 where
  // it is not UTF-8; the serial number as UTF-8.
  AppendText(document, record, "SensorVersion", DeviceText::FromUTF8OrLatin1(version));
  AppendText(document, record, "SensorSerialNumber", DeviceText::FromUTF8(serial));
  AppendText(document, record, "Black", XYZ2Str(black));
  AppendText(document, record, "White", XYZ2Str(white));
  AppendText(document, record, "Red", XYZ2Str(red));
  AppendText(document, record, "Green", XYZ2Str(green));
  AppendText(document, record, "Blue", XYZ2Str(blue));
  // The callers pass last indexes, so -1 stands for no entries and gives a count of 0 beside an
  // empty ramp element.
  AppendText(document, record, "RedCount", std::to_string(redLast + 1));
  AppendText(document, record, "GrnCount", std::to_string(grnLast + 1));
  AppendText(document, record, "BluCount", std::to_string(bluLast + 1));
  AppendText(document, record, "WhiCount", std::to_string(whiLast + 1));
  WriteRamp(document, record, "RedRamp", redLast, redRamp);
  WriteRamp(document, record, "GrnRamp", grnLast, grnRamp);
  WriteRamp(document, record, "BluRamp", bluLast, bluRamp);
  WriteRamp(document, record, "WhiRamp", whiLast, whiRamp);
}

}  // namespace

// Looks the display's name up itself. WriteFile calls BuildRecord directly instead, so that one
// lookup serves both the record and the file name.
void CreateRecord(fw::XmlDocument& document, int64_t process, const XYZColor& black, const XYZColor& white,
                  const XYZColor& red, const XYZColor& green, const XYZColor& blue, int64_t redLast, Ramp redRamp,
                  int64_t grnLast, Ramp grnRamp, int64_t bluLast, Ramp bluRamp, int64_t whiLast, Ramp whiRamp) {
  BuildRecord(document, DeviceSupport::GetMonitorNameNEW(Globals::gGamma.GetMonitorHandle()), process, black, white,
              red, green, blue, redLast, redRamp, grnLast, grnRamp, bluLast, bluRamp, whiLast, whiRamp);
}

void WriteFile(int64_t process, const XYZColor& black, const XYZColor& white, const XYZColor& red,
               const XYZColor& green, const XYZColor& blue, int64_t redLast, Ramp redRamp, int64_t grnLast,
               Ramp grnRamp, int64_t bluLast, Ramp bluRamp, int64_t whiLast, Ramp whiRamp) {
  std::string failure;
  int64_t code = 0;
  try {
    // The record is built before anything is touched, so a missing display
    // or colorimeter object leaves the files alone.
    const std::string displayName = DeviceSupport::GetMonitorNameNEW(Globals::gGamma.GetMonitorHandle());
    fw::XmlDocument document;
    BuildRecord(document, displayName, process, black, white, red, green, blue, redLast, redRamp, grnLast, grnRamp,
                bluLast, bluRamp, whiLast, whiRamp);

    fw::FolderItem folder = HistoryFolder();
    if (!folder.Exists() && !folder.CreateFolder())
      throw fw::IOException("cannot create " + folder.Path() + ": " + fw::FolderItem::LastError());
    WriteRecordFile(folder.Child(HistoryFileName(Utils::GetComputerName(), displayName)), document.ToString());
    return;
  } catch (const fw::ThreadEndException&) {
    // Handlers are tried in order, so this one must stand before catch (...), which would swallow
    // the request to end the thread.
    throw;
  } catch (const fw::RuntimeException& e) {
    failure = e.what();
    code = e.ErrorNumber();
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  // The run that asked for the record goes on whatever the error display does.
  try {
    // Reached after a failure alone, since success returns inside the first try. The code is still
    // 0 unless an fw::RuntimeException supplied one.
    Report(failure, code);
  } catch (const fw::ThreadEndException&) {
    throw;
  } catch (...) {
  }
}

void WriteKVDData(const CoreIterative& /*task*/) {}

void WriteValidation(const std::vector<ValidationPatch>& /*patches*/, const ValidationMetrics& /*metrics*/) {}

}  // namespace DisplayHistory
