// The registrations of the display list, the colour-management globals and
// the target class, as plugin-dump prints them.
#pragma once

#include <string>
#include <vector>

#include "plugin/plugin.h"

namespace profile_lines {

// Order and spelling carry over into TrackerLines. SetCurrentGammaObject stands here twice, by
// index and by object, because an overload gets a line of its own.
inline const char* const kTrackerMethods[] = {
    "GetFirstGammaObject() As Lumtra",
    "GetCurrentGammaIndex() As Integer",
    "GetCurrentGammaObject() As Lumtra",
    "GetNextGammaObject( object As Lumtra ) As Lumtra",
    "Initialize( unused As Integer )",
    "ReplaceCurrent( type As Integer )",
    "GetGammaObject( index As Integer ) As Lumtra",
    "SetCurrentGammaObject( index As Integer )",
    "SetCurrentGammaObject( object As Lumtra )",
    "GetCount() As Integer",
};
// These follow the methods in TrackerLines and go out as written, without EscapeDeclaration.
inline const char* const kTrackerConstants[] = {"kGTCalNone = 0", "kGTCalG = 1", "kGTCalGB = 2", "kGTCalRGB = 3"};

// The two SaveProfileToDisk entries differ in the MV02String parameter alone, so a change to the
// shared parameters has to be made in both.
inline const char* const kCMSSupportGlobals[] = {
    "LoadAllLUTs( tracker As LumtraTracker ) As Integer",
    "GetMonitorProfileName( hMonitor As UInt32, ByRef path As String, ByRef name As String, ByRef ext As String ) As Integer",
    "SetGammaFromProfile( hMonitor As UInt32, path As String, ByRef code As Integer ) As Integer",
    "ClearLUT( hMonitor As UInt32 ) As Integer",
    "LoadLUTFromProfile( gammaObj As Lumtra ) As Integer",
    "SaveProfileToDisk( gammaObj As Lumtra, name As String, singlePointGamma As Integer, setSysProfile As Boolean ) As Integer",
    "SaveProfileToDisk( gammaObj As Lumtra, name As String, MV02String As String, singlePointGamma As Integer, setSysProfile As Boolean ) As Integer",
};

// The run of spaces after the bracket and the lower-case "byRef" and "as" belong to the strings;
// tidying them would change the lines that CMSSupportAndTargetLines returns.
inline const char* const kTargetMethods[] = {
    "SaveCurveFile( gamma As Lumtra ) As Integer",
    "SaveTargetFile( gamma As Lumtra ) As Integer",
    "SetFSSpec(       spec As String, pathStyle As Integer )",
    "SetPath(       spec As String, pathStyle As Integer )",
    "OpenTarget() As Integer",
    "ReadTarget() As Integer",
    "CloseTarget() As Integer",
    "PD_GetVersion() As Integer",
    "PD_GetTargetName( ByRef str As String )",
    "PD_GetRGBW( byRef r as XYZColor, byRef g as XYZColor, byRef b as XYZColor, byRef w as XYZColor ) As Integer",
};

// Class line, then methods, then constants: 1 + 10 + 4 = 15 lines. A new table entry lengthens the
// result with no change here.
inline std::vector<std::string> TrackerLines() {
  std::vector<std::string> lines = {"class LumtraTracker super= slot=8"};
  for (const char* m : kTrackerMethods) lines.push_back("method LumtraTracker " + plugin::EscapeDeclaration(m));
  for (const char* c : kTrackerConstants) lines.push_back(std::string("constant LumtraTracker ") + c);
  return lines;
}

// The module's globals come before the class and its methods: 7 + 1 + 10 = 18 lines.
inline std::vector<std::string> CMSSupportAndTargetLines() {
  std::vector<std::string> lines;
  for (const char* g : kCMSSupportGlobals) lines.push_back("global CMSSupport " + plugin::EscapeDeclaration(g));
  lines.push_back("class CVaridexTarget super= slot=8");
  for (const char* m : kTargetMethods) lines.push_back("method CVaridexTarget " + plugin::EscapeDeclaration(m));
  return lines;
}

}  // namespace profile_lines
