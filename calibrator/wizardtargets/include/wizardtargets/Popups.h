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
#include <string>

namespace fw {
class BevelButton;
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

}  // namespace Popups
