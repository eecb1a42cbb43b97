// The file-type declarations, their identity for the whole run, extension
// matching without regard to case, and the dialog filter texts.
#include "prefs/FileTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "prefs_env.h"

namespace {

// One expected row: the function that hands out the type, then the texts it must carry. The
// accessor is kept instead of the object so that the test can call it twice and compare addresses.
struct Declaration {
  const FileType& (*accessor)();
  const char* name;
  const char* extensions;
  const char* macType;
  const char* macCreator;
};

class Declarations : public ::testing::TestWithParam<Declaration> {};

TEST_P(Declarations, TypeCarriesItsRow) {
  const Declaration& d = GetParam();
  // Bound as a reference because the last check compares addresses; a copy would have its own
  // address and fail it.
  const FileType& t = d.accessor();
  EXPECT_EQ(t.Name, d.name);
  EXPECT_EQ(t.Extensions, d.extensions);
  EXPECT_EQ(t.MacType, d.macType);
  EXPECT_EQ(t.MacCreator, d.macCreator);
  // The values from here to Conformance are the same for every declared type, so they are not
  // columns of the row.
  EXPECT_EQ(t.MIMEType, "");
  EXPECT_TRUE(t.Imported);
  EXPECT_EQ(t.Conformance, ", public.data");
  EXPECT_EQ(&d.accessor(), &t);  // one object for the whole run
}

// The closing lambda gives each case a name through CaseName. GoogleTest accepts only letters,
// digits and underscores there, and rows such as "image/jpeg" hold other characters. CurveFile
// occurs twice because the curve and CSV sets each have an accessor of that name.
INSTANTIATE_TEST_SUITE_P(
    FileTypes, Declarations,
    ::testing::Values(Declaration{FileTypeTarget::TargetFile, "Target File", ".tgt", "trgt", "Nwtq"},
                      Declaration{FileTypeTarget::ICCProfile, "ICC Profile", ".icc", "prof", "sync"},
                      Declaration{FileTypeTarget::ICMProfile, "ICM Profile", ".icm", "", ""},
                      Declaration{FileTypeTarget::AllFiles, "All Files", "", "????", ""},
                      Declaration{FileTypeCurve::CurveFile, "Curve File", ".crv", "curv", "Nwtq"},
                      Declaration{FileTypeCSV::CurveFile, "CSV File", ".csv", "TEXT", "Nwtq"},
                      Declaration{FileTypeImages::ImageJpeg, "image/jpeg", ".jpe;.jpeg;.jpg", "JPEG", "????"},
                      Declaration{FileTypeImages::ImageTiff, "image/tiff", ".tif;.tiff", "TIFF", "????"},
                      Declaration{FileTypeImages::ImageAll, "image/All", ".tif;.tiff;.jpe;.jpeg;.jpg", "????",
                                  "????"},
                      Declaration{FileTypeImages::ImagePNG, "image/png", ".png", "PNG", ""},
                      Declaration{FileTypeImages::ImageHEIC, "image/heic", ".heic", "HEIC", ""},
                      Declaration{FileTypeImages::ImageRAW, "image/raw", ".CR2;.CR3;.DNG;.NEF;.ARW", "RAW", ""},
                      Declaration{FileTypeFolder::SpecialFolder, "special/folder", "", "fold", "MACS"}),
    [](const auto& info) { return prefs_test::CaseName(info.index, info.param.name); });

// Only the end of the name counts, so "D65.tgt.bak" is refused, and the dot is part of the match,
// so a file called plain "jpg" is no JPEG. Types with an empty extension list, AllFiles and
// SpecialFolder, accept names without any extension.
TEST(FileTypes, ExtensionsMatchWithoutRegardToCase) {
  struct Case {
    // A reference is enough here, since the accessors return objects that last for the whole run.
    const FileType& type;
    const char* file;
    bool accepted;
  } cases[] = {
      {FileTypeImages::ImageAll(), "photo.png", false},   {FileTypeImages::ImageAll(), "photo.HEIC", false},
      {FileTypeImages::ImageAll(), "photo.JPG", true},    {FileTypeImages::ImageAll(), "scan.tiff", true},
      {FileTypeImages::ImageRAW(), "img_0001.cr2", true}, {FileTypeImages::ImageRAW(), "img.Nef", true},
      {FileTypeImages::ImageJpeg(), "a.jpeg", true},      {FileTypeImages::ImageJpeg(), "jpg", false},
      {FileTypeTarget::TargetFile(), "D65.TGT", true},    {FileTypeTarget::TargetFile(), "D65.tgt.bak", false},
      {FileTypeTarget::AllFiles(), "anything", true},      {FileTypeFolder::SpecialFolder(), "Photos", true},
  };
  // The type and file name are added to the message because all rows share this one line, which
  // alone would not tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(c.type.Accepts(c.file), c.accepted) << c.type.Name << " " << c.file;
}

TEST(FileTypes, AllTextsAndDialogFilters) {
  EXPECT_EQ(FileTypeTarget::All, "Target File;ICC Profile;ICM Profile;All Files");
  EXPECT_EQ(FileTypeCurve::All, "Curve File");
  // A set of several types starts with an entry joining all names and patterns, followed by one
  // entry for each type. The empty extension list of All Files becomes "*" in both places.
  EXPECT_EQ(FileTypeTarget::FilterText(),
            "Target File, ICC Profile, ICM Profile, All Files (*.tgt *.icc *.icm *);;"
            "Target File (*.tgt);;ICC Profile (*.icc);;ICM Profile (*.icm);;All Files (*)");
  // With a single type there is no joined entry, as it would only repeat the one below it.
  EXPECT_EQ(FileTypeCurve::FilterText(), "Curve File (*.crv)");
  EXPECT_EQ(FileTypeImages::ImageAll().FilterText(), "image/All (*.tif *.tiff *.jpe *.jpeg *.jpg)");
  EXPECT_EQ(FileTypeFolder::SpecialFolder().FilterText(), "special/folder (*)");
}

// The framework's dialogs get the same entries: every type at once, then
// each type; any file for a set holding "All Files".
TEST(FileTypes, DialogTypesAreTheFilterEntries) {
  // Flattens the entries into one string so that a single comparison covers names, extensions and
  // order. A blank follows each extension, hence "(crv )" for one and "()" for none.
  auto text = [](const std::vector<fw::FileType>& types) {
    std::string t;
    for (const fw::FileType& type : types) {
      t += (t.empty() ? "" : ";;") + type.name + " (";
      for (const std::string& e : type.extensions) t += e + " ";
      t += ")";
    }
    return t;
  };
  // Extensions have no leading dot in this form, "tgt" against ".tgt" in the declarations. The
  // joined entry has an empty list, not the three known extensions, because All Files is in the
  // set.
  EXPECT_EQ(text(FileTypeTarget::DialogTypes()),
            "Target File, ICC Profile, ICM Profile, All Files ();;Target File (tgt );;ICC Profile (icc );;"
            "ICM Profile (icm );;All Files ()");
  EXPECT_EQ(text(FileTypeCurve::DialogTypes()), "Curve File (crv )");
  EXPECT_EQ(text({FileTypeImages::ImageAll().DialogType()}), "image/All (tif tiff jpe jpeg jpg )");
}

}  // namespace

namespace {

// The cube set exists only once the start-up's file-type step has run.
TEST(FileTypeCubeTest, CreatedByTheStartupStepAndListsCubeFilesOfAnyCase) {
  // Clears what an earlier test in the same process may have created; without it the null check
  // below would depend on the order of the tests.
  FileTypeCube::ResetForTesting();
  EXPECT_EQ(FileTypeCube::CubeFileType(), nullptr);
  EXPECT_TRUE(FileTypeCube::Types().empty());

  InitializeFileTypeSets();
  // The second call must add nothing, which the size check of exactly one type confirms.
  InitializeFileTypeSets();  // once
  const FileType* cube = FileTypeCube::CubeFileType();
  // This check and the next end the test on failure, because the lines after them dereference the
  // pointer and index the list.
  ASSERT_NE(cube, nullptr);
  ASSERT_EQ(FileTypeCube::Types().size(), 1u);
  EXPECT_EQ(FileTypeCube::Types()[0], cube);
  EXPECT_EQ(cube->Name, "CUBE file");
  EXPECT_EQ(cube->Extensions, ".cube");
  EXPECT_EQ(cube->MacType, "????");
  EXPECT_EQ(cube->MacCreator, "");
  EXPECT_EQ(cube->MIMEType, "");
  EXPECT_TRUE(cube->Imported);
  EXPECT_EQ(cube->Conformance, ", public.data");

  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavrel-cube-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the folder is listed.
  for (const char* name : {"a.cube", "b.CUBE", "c.txt"}) std::ofstream(folder / name) << "x";
  std::vector<std::string> listed;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (cube->Accepts(entry.path().filename().string())) listed.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before the comparison.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"a.cube", "b.CUBE"}));
  // Reached even when the comparison above fails, since EXPECT_EQ lets the test go on, so the
  // folder is still removed.
  std::filesystem::remove_all(folder);
}

}  // namespace
