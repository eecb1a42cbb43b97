// The file-type declarations and their dialog filter texts.
#include "prefs/FileTypes.h"

#include <cctype>
#include <optional>

namespace {

constexpr const char* kConformance = ", public.data";

// The values go into FileType by position, so their order here must follow the order of its
// fields.
FileType Declare(std::string name, std::string extensions, std::string macType, std::string macCreator) {
  return FileType{std::move(name), std::move(extensions), std::move(macType), std::move(macCreator), "", true,
                  kConformance};
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  const std::string_view tail = text.substr(text.size() - suffix.size());
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (size_t i = 0; i < suffix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(suffix[i])))
      return false;
  return true;
}

// Turns ".tif;.tiff" into "*.tif *.tiff". A type without extensions takes any file and gives "*".
std::string Patterns(const FileType& type) {
  const std::vector<std::string> extensions = type.ExtensionList();
  if (extensions.empty()) return "*";
  std::string patterns;
  for (const std::string& e : extensions) patterns += (patterns.empty() ? "*" : " *") + e;
  return patterns;
}

// The types of `types` named in `names` (type names joined by ";"), in the
// order of `names`.
std::vector<const FileType*> ChosenTypes(std::string_view names, const std::vector<const FileType*>& types) {
  // Names are compared exactly, case and blanks included. A name that matches no type is dropped
  // without notice, and a name listed twice gives its type twice.
  std::vector<const FileType*> chosen;
  size_t start = 0;
  // With start equal to the size the loop still runs once, for the empty piece after a closing ";"
  // or for empty names; end + 1 then goes past the size and ends it.
  while (start <= names.size()) {
    size_t end = names.find(';', start);
    if (end == std::string_view::npos) end = names.size();
    const std::string_view name = names.substr(start, end - start);
    for (const FileType* t : types)
      if (t->Name == name) chosen.push_back(t);
    start = end + 1;
  }
  return chosen;
}

// The name of the entry that takes every chosen type at once.
std::string JointName(const std::vector<const FileType*>& chosen) {
  std::string label;
  for (const FileType* t : chosen) label += (label.empty() ? "" : ", ") + t->Name;
  return label;
}

// The dialog filter of type names joined by ";" drawn from `types`: one
// entry taking all of them, then one per type (just the one entry for a
// single type).
std::string FilterTextFor(std::string_view names, const std::vector<const FileType*>& types) {
  // For the names "Target File;ICC Profile" the result is "Target File, ICC Profile (*.tgt
  // *.icc);;Target File (*.tgt);;ICC Profile (*.icc)", with ";;" between entries. When no name
  // matches, the text is empty.
  const std::vector<const FileType*> chosen = ChosenTypes(names, types);
  if (chosen.empty()) return "";
  if (chosen.size() == 1) return chosen.front()->FilterText();
  std::string patterns;
  for (const FileType* t : chosen) patterns += (patterns.empty() ? "" : " ") + Patterns(*t);
  std::string filter = JointName(chosen) + " (" + patterns + ")";
  for (const FileType* t : chosen) filter += ";;" + t->FilterText();
  return filter;
}

// The same entries as the framework's dialogs take them.
std::vector<fw::FileType> DialogTypesFor(std::string_view names, const std::vector<const FileType*>& types) {
  const std::vector<const FileType*> chosen = ChosenTypes(names, types);
  std::vector<fw::FileType> list;
  if (chosen.size() > 1) {
    fw::FileType joint{JointName(chosen), {}};
    // An empty extension list stands for any file. One such type among the chosen therefore
    // empties the joint list, since the extensions of the others would otherwise keep out files
    // that this type takes.
    bool anyFile = false;
    for (const FileType* t : chosen) {
      const fw::FileType one = t->DialogType();
      anyFile |= one.extensions.empty();
      joint.extensions.insert(joint.extensions.end(), one.extensions.begin(), one.extensions.end());
    }
    if (anyFile) joint.extensions.clear();
    list.push_back(joint);
  }
  for (const FileType* t : chosen) list.push_back(t->DialogType());
  return list;
}

}  // namespace

// The framework's list gets each extension without its leading dot, ".tgt" as "tgt"; a type
// without extensions gives an empty list.
fw::FileType FileType::DialogType() const {
  fw::FileType type{Name, {}};
  for (const std::string& e : ExtensionList()) type.extensions.push_back(e.substr(e.starts_with('.') ? 1 : 0));
  return type;
}

// Splits Extensions at ";" and drops empty pieces, so an empty text gives an empty list rather
// than one empty extension. Patterns, Accepts and DialogType all rely on that to recognise a type
// that takes any file.
std::vector<std::string> FileType::ExtensionList() const {
  std::vector<std::string> list;
  size_t start = 0;
  while (start <= Extensions.size()) {
    size_t end = Extensions.find(';', start);
    if (end == std::string::npos) end = Extensions.size();
    if (end > start) list.push_back(Extensions.substr(start, end - start));
    start = end + 1;
  }
  return list;
}

bool FileType::Accepts(std::string_view fileName) const {
  const std::vector<std::string> extensions = ExtensionList();
  if (extensions.empty()) return true;
  // The name must be longer than the extension: "a.JPG" is accepted for ".jpg", a file named just
  // ".jpg" is not.
  for (const std::string& e : extensions)
    if (fileName.size() > e.size() && EndsWithIgnoringCase(fileName, e)) return true;
  return false;
}

std::string FileType::FilterText() const { return Name + " (" + Patterns(*this) + ")"; }

namespace FileTypeTarget {
const FileType& TargetFile() {
  // A local static is built once, at the first call, and stays at the same address until the
  // program ends, so the pointers handed to the filter functions remain valid.
  static const FileType t = Declare("Target File", ".tgt", "trgt", "Nwtq");
  return t;
}
const FileType& ICCProfile() {
  static const FileType t = Declare("ICC Profile", ".icc", "prof", "sync");
  return t;
}
const FileType& ICMProfile() {
  static const FileType t = Declare("ICM Profile", ".icm", "", "");
  return t;
}
const FileType& AllFiles() {
  // No extensions, so it accepts any name, and a joint dialog entry that includes it takes any
  // file too.
  static const FileType t = Declare("All Files", "", "????", "");
  return t;
}
// The order of the entries comes from the names in All, not from this list; a type listed here
// shows up only if All names it.
std::string FilterText() { return FilterTextFor(All, {&TargetFile(), &ICCProfile(), &ICMProfile(), &AllFiles()}); }
std::vector<fw::FileType> DialogTypes() {
  return DialogTypesFor(All, {&TargetFile(), &ICCProfile(), &ICMProfile(), &AllFiles()});
}
}  // namespace FileTypeTarget

namespace FileTypeCurve {
const FileType& CurveFile() {
  static const FileType t = Declare("Curve File", ".crv", "curv", "Nwtq");
  return t;
}
std::string FilterText() { return FilterTextFor(All, {&CurveFile()}); }
std::vector<fw::FileType> DialogTypes() { return DialogTypesFor(All, {&CurveFile()}); }
}  // namespace FileTypeCurve

namespace FileTypeCSV {
const FileType& CurveFile() {
  static const FileType t = Declare("CSV File", ".csv", "TEXT", "Nwtq");
  return t;
}
}  // namespace FileTypeCSV

namespace FileTypeImages {
const FileType& ImageJpeg() {
  static const FileType t = Declare("image/jpeg", ".jpe;.jpeg;.jpg", "JPEG", "????");
  return t;
}
const FileType& ImageTiff() {
  static const FileType t = Declare("image/tiff", ".tif;.tiff", "TIFF", "????");
  return t;
}
const FileType& ImageAll() {
  // Repeats the extensions of ImageTiff and ImageJpeg, so a change to either list has to be made
  // here as well. PNG, HEIC and RAW files are not covered.
  static const FileType t = Declare("image/All", ".tif;.tiff;.jpe;.jpeg;.jpg", "????", "????");
  return t;
}
const FileType& ImagePNG() {
  static const FileType t = Declare("image/png", ".png", "PNG", "");
  return t;
}
const FileType& ImageHEIC() {
  static const FileType t = Declare("image/heic", ".heic", "HEIC", "");
  return t;
}
const FileType& ImageRAW() {
  // Accepts ignores case, but the filter text and the dialog list carry these extensions in upper
  // case as written.
  static const FileType t = Declare("image/raw", ".CR2;.CR3;.DNG;.NEF;.ARW", "RAW", "");
  return t;
}
}  // namespace FileTypeImages

namespace FileTypeFolder {
const FileType& SpecialFolder() {
  static const FileType t = Declare("special/folder", "", "fold", "MACS");
  return t;
}
}  // namespace FileTypeFolder

namespace FileTypeCube {
namespace {

// `types` points into `cube` of the same object, so a Set must not be copied or moved once it is
// filled.
struct Set {
  std::optional<FileType> cube;
  std::vector<const FileType*> types;
};

Set& TheSet() {
  static Set set;
  return set;
}

}  // namespace

// Null until Initialize has run, and again after ResetForTesting; callers have to test for it.
const FileType* CubeFileType() { return TheSet().cube ? &*TheSet().cube : nullptr; }

const std::vector<const FileType*>& Types() { return TheSet().types; }

void Initialize() {
  Set& set = TheSet();
  // A filled `cube` marks the work as done. Without this return a second call would add the same
  // pointer to `types` again.
  if (set.cube) return;
  FileType& cube = set.cube.emplace();
  cube.Name = "CUBE file";
  cube.Extensions = ".cube";
  cube.MacType = "????";
  cube.MacCreator = "";
  cube.MIMEType = "";
  cube.Imported = true;
  cube.Conformance = kConformance;
  set.types.push_back(&cube);
}

void ResetForTesting() {
  // The pointers go before the object they point to, so `types` never refers to a destroyed type.
  // Initialize can fill the set anew afterwards.
  TheSet().types.clear();
  TheSet().cube.reset();
}

}  // namespace FileTypeCube

void InitializeFileTypeSets() {
  // The five constant sets exist already; touching them keeps the order of
  // creation visible here.
  FileTypeTarget::TargetFile();
  FileTypeCurve::CurveFile();
  FileTypeCSV::CurveFile();
  FileTypeImages::ImageAll();
  FileTypeFolder::SpecialFolder();
  // The one call here that other code depends on: the types above would also be built at first
  // use, while the CUBE type exists only after Initialize.
  FileTypeCube::Initialize();
}
