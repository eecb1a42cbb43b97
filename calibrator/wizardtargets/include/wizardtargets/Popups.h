// The classic settings pages' target and curve pop-ups and the helpers the
// other pop-ups of those pages share. A page fills a pop-up (Setup), shows
// the target in force (SetToCurrent), and from its change handler applies
// the user's choice of a row with a tag (Hit). Everything works on the
// current display's calibration object, Globals::gGamma; nothing keeps a
// copy of its target.
//
// Selecting or removing a row from here hides the pop-up for that change
// and shows it again right after, so a page's change handler, which ignores
// a hidden pop-up, sees only the user's choices. Rows: a file row's text is
// the file's name less its extension, its tag the file's POSIX path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fw {
class BevelButton;
class FolderItem;
class PopupMenu;
}  // namespace fw

namespace Popups {

// The counts and first-other indexes of the last target and curve fill and
// other section, shared by every pop-up of each kind; 0 at start.
inline int64_t mOriginalTargetCount = 0;
inline int64_t mFirstOtherTarget = 0;
inline int64_t mOriginalCurveCount = 0;
inline int64_t mFirstOtherCurve = 0;

// Drops a final ".crv" or ".tgt" (any letter case) from a curve or target
// name; any other text stays as it is.
void RemoveSuffix(std::string& name);

// Adds the row name (less ".crv"/".tgt") with the tag: sorted, before the
// first row whose text is greater ignoring case (equal names keep their
// order of adding), else at the end.
void AddToList(fw::PopupMenu& menu, const std::string& name, const std::string& tag, bool sorted);
// Appends the name (less ".crv"/".tgt") to the button's menu; tag and
// sorted are not used.
void AddToListBevel(fw::BevelButton& button, const std::string& name, const std::string& tag, bool sorted);

// --- the installed display profiles this system made -------------------------------------
// An installed profile file is outside input: above this size it is not
// opened.
inline constexpr int64_t kMaxProfileBytes = 16 << 20;
// The file opens as a profile (within the size cap, bounds checked) and
// carries the private tag "MV02".
bool IsSystemMadeProfile(const fw::FolderItem& file);
// A profile's row text: the file name less a final ".icc"/".icm" (any
// case), then less ".crv"/".tgt".
std::string ProfileRowText(const std::string& fileName);
// Fills the button's menu with the installed profiles this system made, in
// the order the system lists them, and `files` in step (row k's file at
// k). With selectCurrent, the first row whose text is the current
// display's profile name (ignoring case) becomes the chosen row; otherwise,
// or when none matches, no row is chosen.
void DisplayProfilePopup_Setup(fw::BevelButton& button, bool selectCurrent, std::vector<fw::FolderItem>& files);

// True when the name is the untitled-target name, less its extension, of
// one of the ten languages ("Untitled" in English; "Untitled.tgt" is not).
bool IsUntitledTargetName(const std::string& name);
// Remove the first row with an untitled-target name, or the first row that
// is the untitled-curve name of the current language.
void RemoveUntitledTarget(fw::PopupMenu& menu);
void RemoveUntitledCurve(fw::PopupMenu& menu);

// Fill the pop-up from the "Targets" (".tgt", ".icc", ".icm" or their
// declared types) or "Curves" (".crv" or its type) folders of the installed
// data and of the preference folder; the curve pop-up ends in a separator
// and "Other...". Folders are listed, never created.
void TargetPopup_Setup(fw::PopupMenu& menu);
void CurvePopup_Setup(fw::PopupMenu& menu);
// Select the row of the current target or curve, adding it after a
// separator (once per fill) when no row has its name.
void TargetPopup_SetToCurrentTarget(fw::PopupMenu& menu);
void CurvePopup_SetToCurrentCurve(fw::PopupMenu& menu);
// Open the file of the chosen row as the current target or curve (a file
// that cannot be read is reported and changes nothing), show what is in
// force again, and remember a choice in the other section under
// "otherTarget"/"otherCurve". The text is not used.
void TargetPopup_Hit(fw::PopupMenu& menu, int64_t index, const std::string& text);
void CurvePopup_Hit(fw::PopupMenu& menu, int64_t index, const std::string& text);

// --- gamma, white-point and luminance pop-ups ------------------------------
//
// Preset rows, "Do Not Adjust" and "Other..." (the custom-value dialogs);
// the value a row stands for carries " - Recommended" when it suits the
// current display's kind. SetToCurrentTarget selects the row whose key (its
// text less that mark) is the target in force, or appends a row for it:
// the first row appended during the run, in any pop-up of that kind, comes
// after a separator. A Hit applies the row to Globals::gGamma, renames a
// target whose name lacks "Gamma" to "Untitled.tgt", brings the open tool
// windows up to date and shows what is in force. A row that names no value
// (a scan that reads nothing) changes nothing and only shows the target.

// Whether the next appended row of each kind is the run's first.
inline bool gammaFirstAddition = true;
inline bool whitePointFirstAddition = true;
inline bool luminanceFirstAddition = true;

// The custom-value dialogs the pop-ups open; each returns 1 (OK, the value
// set) or 2 (Cancel). Empty: the classic dialogs. Values outside the
// dialogs' ranges (gamma 0.5 ... 3, luminance 2 ... 4096) are never applied.
inline std::function<int64_t(double& gamma)> askCustomGamma;
inline std::function<int64_t(double& luminance)> askCustomLuminance;
// Sets the target white itself on OK and puts the one in force back on Cancel.
inline std::function<int64_t()> askCustomWhitePoint;

// The leading whole number of s when s begins with a digit, else s less the
// recommended mark ("120 - Recommended" -> "120", "6500K" -> "6500").
std::string JustNumber(const std::string& s);
bool IsWhitePointRecommended(const std::string& s);
bool IsLuminanceRecommended(const std::string& s);

void GammaPopup_Setup(fw::PopupMenu& menu);
void GammaPopup_SetToCurrentTarget(fw::PopupMenu& menu);
// index: the chosen row, whose tag holds a curve row's path.
void GammaPopup_Hit(fw::PopupMenu& menu, int64_t index, const std::string& text);

// The fills keep the pop-up's visibility.
void WhitePointPopup_Setup(fw::PopupMenu& menu);
void WhitePointPopup_SetToCurrentTarget(fw::PopupMenu& menu);
void WhitePointPopup_Hit(fw::PopupMenu& menu, const std::string& text);

void LuminancePopup_Setup(fw::PopupMenu& menu);
void LuminancePopup_SetToCurrentTarget(fw::PopupMenu& menu);
void LuminancePopup_Hit(fw::PopupMenu& menu, const std::string& text);

}  // namespace Popups
