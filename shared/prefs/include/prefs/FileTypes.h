// The kinds of file the open and save dialogs offer and the soft-proof views
// accept, in six sets: targets and the profiles that serve as targets,
// curves, CSV, images, folders and ".cube" lookup tables. Each accessor
// returns the same object for the whole run. The first five sets are
// constant data, so their accessors have their objects from the start; the
// cube set is created by the application's file-type step at start-up
// (InitializeFileTypeSets), after the five others. The classic Mac type and
// creator are kept as data only.
//
// A dialog takes a type's or a set's FilterText(), the filter text of Qt's
// file dialogs. Given a set's text it lists every file whose extension is
// among the set's, or every file where "All Files" is among them; extensions
// compare without regard to case (Accepts is that rule for one file name).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fw/dialogs.h"

struct FileType {
  std::string Name;        // shown by dialogs; the filter texts use it
  std::string Extensions;  // each with its dot, separated by ";"; empty: any file
  std::string MacType;     // four-character classic codes ("????" the wildcard), may be empty
  std::string MacCreator;
  std::string MIMEType;    // empty for every type
  bool Imported = true;    // every type is one the application opens, none one it exports
  std::string Conformance;  // ", public.data"

  // The extensions one by one, with their dots.
  std::vector<std::string> ExtensionList() const;
  // True when `fileName` ends in one of the extensions, any letter case
  // ("a.JPG" is a JPEG); a type without extensions accepts every file.
  bool Accepts(std::string_view fileName) const;
  // "Name (*.ext1 *.ext2)", "Name (*)" for a type without extensions.
  std::string FilterText() const;
  // The type as the framework's file dialogs take it (extensions without
  // their dots).
  fw::FileType DialogType() const;
};

namespace FileTypeTarget {
const FileType& TargetFile();  // "Target File", ".tgt"
const FileType& ICCProfile();  // "ICC Profile", ".icc"
const FileType& ICMProfile();  // "ICM Profile", ".icm"
const FileType& AllFiles();    // "All Files", no extension, Mac type "????"
// The names of the set's types joined by ";", in declaration order; the
// target open and save dialogs' filter.
inline constexpr std::string_view All = "Target File;ICC Profile;ICM Profile;All Files";
// The dialog filter of All: first one entry that takes every type at once,
// then each type on its own.
std::string FilterText();
// The same entries for the framework's file dialogs.
std::vector<fw::FileType> DialogTypes();
}  // namespace FileTypeTarget

namespace FileTypeCurve {
const FileType& CurveFile();  // "Curve File", ".crv"
inline constexpr std::string_view All = "Curve File";
std::string FilterText();
std::vector<fw::FileType> DialogTypes();
}  // namespace FileTypeCurve

namespace FileTypeCSV {
const FileType& CurveFile();  // "CSV File", ".csv" (the accessor has the curve set's name)
}  // namespace FileTypeCSV

namespace FileTypeImages {
const FileType& ImageJpeg();  // "image/jpeg", ".jpe;.jpeg;.jpg"
const FileType& ImageTiff();  // "image/tiff", ".tif;.tiff"
const FileType& ImageAll();   // "image/All": TIFF and JPEG only
const FileType& ImagePNG();   // "image/png"
const FileType& ImageHEIC();  // "image/heic"
const FileType& ImageRAW();   // "image/raw", ".CR2;.CR3;.DNG;.NEF;.ARW"
}  // namespace FileTypeImages

namespace FileTypeFolder {
const FileType& SpecialFolder();  // "special/folder", no extension, Mac type "fold", creator "MACS"
}  // namespace FileTypeFolder

namespace FileTypeCube {
// "CUBE file", ".cube", Mac type "????", no creator or MIME type, conforming
// to ", public.data"; nullptr until the set has been created.
const FileType* CubeFileType();
// The set's types: none before its creation, the cube type after.
const std::vector<const FileType*>& Types();
// Creates the set; once (later calls change nothing).
void Initialize();
// Back to before the creation (tests).
void ResetForTesting();
}  // namespace FileTypeCube

// The application's file-type step at early start-up: the five constant
// sets, then the cube set.
void InitializeFileTypeSets();
