/*
 * Offers a plugin class whose methods answer questions by numeric id: preferences, version
 * numbers, texts, error display and a profile-name dialog. New registers the class on first use,
 * creates an object and stores its variant in the object's slot, where the methods look it up.
 * Each method runs its work inside Guarded, so no exception reaches the calling library. Numbers
 * are clamped to 32 bits and texts cut to a buffer size before they are handed back. The class
 * pointer, the dialog and the quiet counter are shared by all objects.
 */
#include "globals/RB_Access.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "fw/exceptions.h"
#include "globals/ErrorDisplay.h"
#include "globals/Globals.h"
#include "plugin/plugin.h"
#include "prefs/ApplicationIdentity.h"
#include "prefs/Utils.h"
#include "prefs/XmlPreferences.h"
#include "texts/STRs.h"
#include "texts/Vask3_10_Strings.h"

namespace RB_Access {
namespace {

using plugin::Object;
using plugin::String;

// The data behind one plugin object: Construct allocates it and Destruct deletes it.
struct Native {
  Variant variant = Variant::kMain;
};

// Null until Register succeeds; the slot lookups below need it to find an object's Native.
const plugin::ClassInfo* gClass = nullptr;

// The product's copyright line, as the application's version data carries it.
constexpr const char* kCopyrightLine = TAVREL_COPYRIGHT;

// An object without a registered class or a filled slot counts as kMain, so it gets full answers
// rather than none.
Variant VariantOf(Object* self) {
  const Native* n = gClass ? plugin::SlotAs<Native>(self, gClass) : nullptr;
  return n ? n->variant : Variant::kMain;
}

// A long is only 32 bits wide on some platforms, so a larger value is pinned to the limit instead
// of wrapping: 3000000000 becomes 2147483647.
int64_t Clamp32(int64_t v) {
  return std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

void StoreText(String** val, const std::string& text, size_t bufferSize) {
  plugin::AssignString(val, plugin::NewString(CutToBuffer(text, bufferSize)));
}

std::string BytesOf(String* s) { return plugin::ToStdString(s); }

// Runs an answer; whatever it throws stays on this side of the boundary and
// the library keeps the value it passed.
template <class F>
void Guarded(F f) noexcept {
  // The callers compute an answer in full before assigning it, which is why a throw leaves the
  // passed value as it was.
  try {
    f();
  } catch (...) {
  }
}

// --- the answers ------------------------------------------------------------------------

// Preference ids and their keys in the main application's file.
struct PrefsRow {
  int64_t id;
  const char* key;
};
// Ids without a row, such as 2, are answered with -888.
constexpr PrefsRow kPrefs[] = {
    {0, "CAM_Mode"},
    {1, "ICC_FileVersion"},
    {3, "sensorType"},
    {4, "sensorPort"},
};

int64_t PrefsAnswer(int64_t id) {
  for (const PrefsRow& row : kPrefs) {
    if (row.id != id) continue;
    // This throw ends in Guarded, so without a preference file the caller keeps its own value and
    // does not get -888.
    if (!Globals::gNewPrefs) throw fw::NilObjectException("the preference file is not open");
    return Globals::gNewPrefs->GetValueInteger(row.key);
  }
  return -888;
}

int64_t IntegerAnswer(int64_t id) {
  if (id != 0) return -777;
  const Utils::ApplicationIdentity& v = Utils::kApplicationIdentity;
  // Packs the version into decimal digits: 3, 1, 2 and 5 give 3010205. The three lower parts must
  // stay below 100, or they carry into the part above.
  return int64_t{v.majorVersion} * 1000000 + int64_t{v.minorVersion} * 10000 + int64_t{v.bugVersion} * 100 +
         v.nonReleaseVersion;
}

// The colorimeter's version text (id 4) or serial number (id 5), or "not
// present"; the serial number the answer brings is kept in gSensorSerial.
std::string SensorAnswer(int64_t id) {
  std::string val = "not present";
  std::string version, serial;
  if (Globals::gSensor.DeviceIsPresent()) {
    Globals::gSensor.GetDeviceInformation(version, serial);
    val = id == 4 ? version : serial;
  }
  // Both ids update the kept serial number. With no device, id 4 stores an empty string and id 5
  // stores "not present".
  Globals::gSensorSerial = id == 4 ? serial : val;
  return val;
}

using Getter = std::string (*)(std::string_view);
struct TextRow {
  int64_t id;
  Getter getter;
};
// Rows hold functions, not texts, so a text is fetched anew at each request. Ids answered by the
// switch in TextAnswer never reach this table.
constexpr TextRow kTexts[] = {
    {6, Vask3_10_Strings::IDS_CMS_ErrGetMonitorProfile},
    {7, Vask3_10_Strings::IDS_Download},
    {8, STRs::IDS_ICM_ErrAssociateProfile},
    {9, Vask3_10_Strings::IDS_ErrProfileCreation},
    {10, Vask3_10_Strings::IDS_ProfileTitle},
    {11, Vask3_10_Strings::IDS_ProblemSavingProfile},
    {12, STRs::IDS_ICM_ErrGetColorDirectory},
    {13, Vask3_10_Strings::IDS_DisplayItem},
    {14, Vask3_10_Strings::IDS_ErrMisc},
    {15, STRs::IDS_ICM_ErrGetMonitorName},
    {19, Vask3_10_Strings::IDS_GammaItem},
    {20, Vask3_10_Strings::IDS_UntitledTarget},
    {21, Vask3_10_Strings::IDS_Text22},
    {22, Vask3_10_Strings::IDS_AdjustGainAgain},
    {23, Vask3_10_Strings::IDS_CalcNSF},
    {24, Vask3_10_Strings::IDS_CalcProblem},
    {25, Vask3_10_Strings::IDS_ErrInsufficientMemory},
    {26, Vask3_10_Strings::IDS_ErrSetLinearGamma},
    {27, Vask3_10_Strings::IDS_PastCalibration},
    {28, Vask3_10_Strings::IDS_ErrTargetRead},
    {29, Vask3_10_Strings::IDS_ErrTargetWrite},
    {30, Vask3_10_Strings::IDS_ICC20},
    {31, Vask3_10_Strings::IDS_OnlyMonitorProfiles},
    {32, Vask3_10_Strings::IDS_SaveProfileAs},
    {33, Vask3_10_Strings::IDS_OpenTargetPrompt},
    {34, Vask3_10_Strings::IDS_DeviceNotFound},
    {35, Vask3_10_Strings::IDS_CantDetermineConfig},
    {36, Vask3_10_Strings::IDS_AllFilesTitle},
    {37, STRs::IDS_ICM_ErrInstallProfile},
    {38, Vask3_10_Strings::IDS_ErrProfileOpen},
    {39, Vask3_10_Strings::IDS_ErrProfileTagMissing},
    {40, Vask3_10_Strings::IDS_ErrProfileTagLength},
    {41, Vask3_10_Strings::IDS_ErrProfileMemory},
    {42, Vask3_10_Strings::IDS_ErrProfileTagData},
    {43, Vask3_10_Strings::IDS_ErrProfileUnexpectedValues},
    {44, Vask3_10_Strings::IDS_ErrProfileBadLUT},
    {45, Vask3_10_Strings::IDS_ErrProfileDownloadLUT},
    {46, Vask3_10_Strings::IDS_ProfileSelectAnother},
    {47, Vask3_10_Strings::IDS_ProfileSavedAs},
    {48, Vask3_10_Strings::IDS_Tavrel4SensorRequired},
};

// Tries the fixed ids first, then the table. An id found in neither, such as 3, yields "unknown
// string 3" rather than an error.
std::string TextAnswer(int64_t id) {
  switch (id) {
    case 0: return kCopyrightLine;
    case 1: return Utils::GetApplicationName(false);
    case 2:
      return Utils::GetApplicationVersion() + "-" + std::to_string(Utils::kApplicationIdentity.nonReleaseVersion);
    case 4:
    case 5: return SensorAnswer(id);
    case 16: return "Targets";
    case 17: return "Curves";
    case 18: return "2.2-6500";
    default: break;
  }
  for (const TextRow& row : kTexts) {
    if (row.id == id) return row.getter({});
  }
  return "unknown string " + std::to_string(id);
}

// --- the six operations -------------------------------------------------------------------

void GetPrefsVal(Object* self, long id, long* val) {
  // The utility variant gets no answer: its value stays as passed.
  if (!val || VariantOf(self) == Variant::kUtility) return;
  Guarded([&] { *val = Clamp32(PrefsAnswer(id)); });
}

void GetIntegerVal(Object*, long id, long* val) {
  if (!val) return;
  Guarded([&] { *val = Clamp32(IntegerAnswer(id)); });
}

void GetStringVal(Object* self, long id, String** val) {
  if (!val || VariantOf(self) == Variant::kUtility) return;
  // The same id picks both the text and the size it is cut to.
  Guarded([&] { StoreText(val, TextAnswer(id), TextBufferSize(id)); });
}

// A counter rather than a flag, so that nested QuietReports objects work: reports resume when the
// last one is destroyed.
int gQuietReports = 0;

void ShowLibraryError(const std::string& message, long err, String* file, long line, long fatal) {
  if (gQuietReports > 0) return;
  // Only the value 1 counts as fatal; other nonzero values do not.
  Utils::DisplayError(message, err, BytesOf(file), std::to_string(line), fatal == 1, 6);
}

void DisplayError(Object*, String* message, long err, String* file, long line, long fatal, long) {
  Guarded([&] { ShowLibraryError(BytesOf(message), err, file, line, fatal); });
}

void DisplayStrError(Object* self, long id, long err, String* file, long line, long fatal, long) {
  Guarded([&] {
    // The message comes through the object's own GetStringVal_, so a variant
    // that answers no texts shows an empty one.
    String* text = plugin::NewString("");
    // The string is passed by address because GetStringVal replaces it. The message is therefore
    // also cut to the buffer size of its id.
    plugin::CallMethodVoid<long, String**>(self, kGetStringVal, id, &text);
    // The bytes are copied out before the release, since the message is still needed after it.
    std::string message = BytesOf(text);
    plugin::ReleaseString(text);
    ShowLibraryError(message, err, file, line, fatal);
  });
}

// The function-local static is built on first use, so the dialog can be set however early the call
// comes.
std::function<int64_t(std::string&)>& ProfileNameDialog() {
  static std::function<int64_t(std::string&)> dialog;
  return dialog;
}

// The name goes both ways: the dialog starts from the caller's text and its edited text is stored
// back. The result is 0 when no dialog runs or when it throws.
long ProfileName(Object* self, String** name) {
  if (!name || VariantOf(self) == Variant::kUtility) return 0;
  long result = 0;
  Guarded([&] {
    if (!ProfileNameDialog()) throw fw::NilObjectException("no profile-name dialog");
    std::string text = BytesOf(*name);
    result = ProfileNameDialog()(text);
    // The text is stored whatever number the dialog returned.
    StoreText(name, text, kProfileNameBufferSize);
  });
  return result;
}

void Construct(Object* o) {
  void** slot = plugin::Slot(o, gClass);
  // A new Native starts as kMain; New sets the requested variant afterwards.
  if (slot) *slot = new Native;
}

// Clearing the slot after the delete keeps a dangling pointer from being found there later.
void Destruct(Object* o) {
  void** slot = plugin::Slot(o, gClass);
  if (!slot) return;
  delete static_cast<Native*>(*slot);
  *slot = nullptr;
}

// Repeated calls return the class already registered. After a failure gClass is still null, so the
// next call tries again.
const plugin::ClassInfo* Register() {
  if (gClass) return gClass;
  plugin::ClassDecl c;
  c.name = "RB_Access";
  c.constructor = Construct;
  c.destructor = Destruct;
  c.methods = {
      {kDisplayError, plugin::Fn(DisplayError)},   {kDisplayStrError, plugin::Fn(DisplayStrError)},
      {kGetIntegerVal, plugin::Fn(GetIntegerVal)}, {kGetPrefsVal, plugin::Fn(GetPrefsVal)},
      {kGetStringVal, plugin::Fn(GetStringVal)},   {kProfileName, plugin::Fn(ProfileName)},
  };
  gClass = plugin::RegisterClass(c);
  if (!gClass) throw fw::RuntimeException("RB_Access cannot be registered: " + plugin::LastRegistrationError());
  return gClass;
}

}  // namespace

plugin::Ref New(Variant variant) {
  // Must come first: the object is created by class name, and its constructor uses gClass.
  Register();
  plugin::Ref obj = plugin::Ref::Adopt(plugin::NewObject("RB_Access"));
  if (Native* n = plugin::SlotAs<Native>(obj.get(), gClass)) n->variant = variant;
  return obj;
}

void SetProfileNameDialog(std::function<int64_t(std::string&)> dialog) { ProfileNameDialog() = std::move(dialog); }

QuietReports::QuietReports() { ++gQuietReports; }
QuietReports::~QuietReports() { --gQuietReports; }

// Sizes include one byte for a terminator, so ids 3 to 5 carry at most 31 bytes of text. Negative
// ids fall through to 1024.
size_t TextBufferSize(int64_t id) {
  if (id >= 0 && id <= 2) return 256;
  if (id >= 3 && id <= 5) return 32;
  return 1024;
}

// Shortens UTF-8 text to at most bufferSize - 1 bytes without splitting a character.
std::string CutToBuffer(const std::string& text, size_t bufferSize) {
  if (bufferSize == 0) return "";
  size_t n = std::min(text.size(), bufferSize - 1);
  // The byte at n is the first one dropped. If it continues a character, that whole character
  // goes: "abé" takes four bytes, and with a buffer of 4 the cut moves from 3 back to 2, leaving
  // "ab".
  if (n < text.size()) {
    // Step back over continuation bytes to the start of the cut character.
    size_t start = n;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    n = start;
  }
  return text.substr(0, n);
}

}  // namespace RB_Access
