// The registrations of the solver classes as plugin-dump prints them, in
// registration order: CCalG, CCalGB, CCalRGB, CCalKVD.
#pragma once

#include <string>
#include <vector>

#include "plugin/plugin.h"

// Builds the expected lines anew on each call: a class line, then its method lines, class after
// class. CCalG gives six lines (one class, five methods) and CCalKVD sixteen, 32 in all. The
// result is ordered, so a comparison line by line also checks the order of registration.
inline std::vector<std::string> SolverDeclarations() {
  struct Class {
    const char* name;
    std::vector<const char*> methods;
  };
  // The order of the entries, and of the methods inside each, is the order of the result. The tabs
  // and double spacing are part of the declarations and must stay as they are. Long declarations
  // are split into adjacent literals, which the compiler joins; the comma ends a declaration, so
  // dropping one would silently merge two methods into a single line.
  const Class classes[] = {
      {"CCalG",
       {"CalcSamples() As Integer", "CalcSamplesRGB() As Integer", "CanCreateCalibration() As Boolean",
        "SetSamples\t\t( num as Int32, gra as Ptr ) As Integer",
        "SetSamplesRGB\t\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer"}},
      {"CCalGB",
       {"CanCreateCalibration() As Boolean",
        "SetCorrectedRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer",
        "SetSamplesRGBG\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr, gra as Ptr ) As Integer",
        "SetSamplesG\t\t( num as Int32, gra as Ptr ) As Integer"}},
      {"CCalRGB",
       {"CalcSamples() As Integer", "CanCreateCalibration() As Boolean",
        "SetSamplesRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer",
        "SetCorrectedRGB\t( num as Int32, red as Ptr, grn as Ptr, blu as Ptr ) As Integer"}},
      {"CCalKVD",
       {"BuildForwardModel(gX As Ptr, gY As Ptr, gZ As Ptr, gV As Ptr, N As Integer, rX As Double, rY As Double, rZ "
        "As Double, grnX As Double, grnY As Double, grnZ As Double, bX As Double, bY As Double, bZ As Double, wX As "
        "Double, wY As Double, wZ As Double, kX As Double, kY As Double, kZ As Double)",
        "ComputeTargetXYZ(inputV As Ptr, N As Integer, gamma As Double, wX As Double, wY As Double, wZ As Double, kX "
        "As Double, kY As Double, kZ As Double, outX As Ptr, outY As Ptr, outZ As Ptr)",
        "ComputeWPCorrection(mX As Double, mY As Double, mZ As Double, tX As Double, tY As Double, tZ As Double) As "
        "Double",
        "CorrectWPInLoop(measX As Double, measY As Double, measZ As Double, tgtX As Double, tgtY As Double, tgtZ As "
        "Double, threshold As Double) As Double",
        "RecomputeTargetsForWP(wX As Double, wY As Double, wZ As Double, outX As Ptr, outY As Ptr, outZ As Ptr)",
        "ComputeCorrectionStep(measX As Ptr, measY As Ptr, measZ As Ptr, targetX As Ptr, targetY As Ptr, targetZ As "
        "Ptr, inputV As Ptr, N As Integer, smoothness As Double, gain As Double) As Double",
        "GetResiduals(outDE As Ptr, N As Integer)", "GetLabResiduals(outDA As Ptr, outDB As Ptr, outDL As Ptr, N As Integer)",
        "ApplyNeutralGainAtV(inputV As Double, gain As Double)",
        "SetBiasTargets(targetGamma As Double, wpTargetX As Double, wpTargetY As Double, wpTargetZ As Double)",
        "SaveBestState()", "RestoreBestState()", "GetBestAvgDE() As Double",
        "GetRAMDAC(channel As Integer, outV As Ptr, outOut As Ptr, N As Integer)",
        "SetRAMDAC(channel As Integer, values As Ptr, N As Integer)"}},
  };
  std::vector<std::string> lines;
  for (const Class& c : classes) {
    // Superclass and slot are the same for the four classes, so they are written here rather than
    // in the table, for example "class CCalG super=Lumtra slot=8".
    lines.push_back(std::string("class ") + c.name + " super=Lumtra slot=8");
    // The declaration alone goes through the plugin's escaping, because it can hold tabs; the
    // class name is added as it is.
    for (const char* m : c.methods) lines.push_back(std::string("method ") + c.name + " " + plugin::EscapeDeclaration(m));
  }
  return lines;
}
