// The application object's image-import members: each forwards to the
// soft-proof import, lending it the test setting, the alert and the
// soft-proof window.
#include "app/App.h"
#include "softproof/ProfileTests.h"

namespace {

// Builds the bundle through which an import reaches back to the application. The test setting and
// the window are read at the moment of the call, so a bundle is made afresh for each import, and a
// later change to those members does not reach one already built.
softproof::ImportHost Host(App& app) {
  softproof::ImportHost host;
  host.testVMAlways = app.fTestVMAlways;
  // Captures the App by reference, so the bundle must not be used once the App is gone.
  host.alert = [&app](const std::string& message) { app.DoAlert(message, false, false, true); };
  host.softProofDialog = app.fSoftProofDialog;
  return host;
}

}  // namespace

// This overload hands on neither a backing file nor fTestVMAlways, so the test setting is not
// passed along on this path.
void App::OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, softproof::PictureMBS& picture) {
  softproof::OpenAllocatePictureMBS(width, height, format, picture);
}

void App::OpenAllocatePictureMBS(int64_t width, int64_t height, int64_t format, softproof::PictureMBS& picture,
                                 const fw::FolderItem& backingFile) {
  // The test setting goes over directly; no Host is built, as this call takes neither an alert nor
  // a window.
  softproof::OpenAllocatePictureMBS(width, height, format, picture, backingFile, fTestVMAlways);
}

// Takes the picture alone. The overload below hands on the backing file as well, mirroring the two
// allocation overloads.
void App::FreePictureMBS(softproof::PictureMBS& picture) { softproof::FreePictureMBS(picture); }

void App::FreePictureMBS(softproof::PictureMBS& picture, const fw::FolderItem& backingFile) {
  softproof::FreePictureMBS(picture, backingFile);
}

// The caller has to state whether the samples are inverted. Source and destination are bare
// pointers without sizes, here and in the two conversions below, so the caller must provide room
// for the whole count.
void App::ConvertCMYKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count, bool inverted) {
  softproof::ConvertCMYKPixelsToRGBPixels(source, destination, count, inverted);
}

// Unlike the CMYK conversion, this one has no inverted switch, so the caller cannot choose the
// sense of the samples.
void App::ConvertYCCKPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count) {
  softproof::ConvertYCCKPixelsToRGBPixels(source, destination, count);
}

void App::ExpandGrayPixelsToRGBPixels(const uint8_t* source, uint8_t* destination, int64_t count) {
  softproof::ExpandGrayPixelsToRGBPixels(source, destination, count);
}

// Fills in a colorModel, which OpenJPEG and OpenJPEGHuge take by value; it therefore has to be
// known before either is called.
bool App::GetJPEGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, int64_t& colorModel) {
  return softproof::GetJPEGInfo(file, width, height, colorModel);
}

// The picture, profileData and progressShown are references passed straight through, so whatever
// the import writes to them reaches the caller even when the result is false.
bool App::OpenJPEG(const fw::FolderItem& file, softproof::JPEGImporterMBS& importer, int64_t colorModel,
                   softproof::PictureMBS& picture, const fw::FolderItem& backingFile, std::string& profileData,
                   int64_t useCode, bool& progressShown) {
  // The temporary bundle lives until this call returns, which covers the alerts raised during the
  // import.
  return softproof::OpenJPEG(file, importer, colorModel, picture, backingFile, profileData, useCode, progressShown,
                             Host(*this));
}

// The importer comes first and the file second, the reverse of OpenJPEG.
bool App::OpenJPEGHuge(softproof::JPEGImporterMBS& importer, const fw::FolderItem& file, int64_t colorModel,
                       softproof::PictureMBS& picture, const fw::FolderItem& backingFile, std::string& profileData,
                       int64_t useCode, bool& progressShown) {
  return softproof::OpenJPEGHuge(importer, file, colorModel, picture, backingFile, profileData, useCode,
                                 progressShown, Host(*this));
}

// Reports no colour model, and the PNG imports accordingly take none.
bool App::GetPNGInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  return softproof::GetPNGInfo(file, width, height);
}

bool App::OpenPNG(const fw::FolderItem& file, softproof::PNGReaderMBS& reader, softproof::PictureMBS& picture,
                  const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown) {
  return softproof::OpenPNG(file, reader, picture, backingFile, profileData, useCode, progressShown, Host(*this));
}

// Reader and file change places against OpenPNG, as in the JPEG pair.
bool App::OpenPNGHuge(softproof::PNGReaderMBS& reader, const fw::FolderItem& file, softproof::PictureMBS& picture,
                      const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode,
                      bool& progressShown) {
  return softproof::OpenPNGHuge(reader, file, picture, backingFile, profileData, useCode, progressShown, Host(*this));
}

bool App::GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples) {
  return softproof::GetTIFFInfo(file, width, height, fourSamples);
}

// The extra argument selects this overload; a caller that does not need photometric uses the
// shorter one.
bool App::GetTIFFInfo(const fw::FolderItem& file, int64_t& width, int64_t& height, bool& fourSamples,
                      int64_t& photometric) {
  return softproof::GetTIFFInfo(file, width, height, fourSamples, photometric);
}

// Neither fourSamples nor photometric is an input here, so the results of GetTIFFInfo are not
// handed on through this call.
bool App::OpenTIFF(const fw::FolderItem& file, softproof::TiffPictureMBS& reader, softproof::PictureMBS& picture,
                   const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode, bool& progressShown) {
  return softproof::OpenTIFF(file, reader, picture, backingFile, profileData, useCode, progressShown, Host(*this));
}

// Takes neither the file nor profileData: the reader is the only source for the image, and no
// profile comes back through this call.
bool App::OpenTIFFHuge(softproof::TiffPictureMBS& reader, softproof::PictureMBS& picture,
                       const fw::FolderItem& backingFile, int64_t useCode, bool& progressShown) {
  return softproof::OpenTIFFHuge(reader, picture, backingFile, useCode, progressShown, Host(*this));
}

bool App::GetCoreImageInfo(const fw::FolderItem& file, int64_t& width, int64_t& height) {
  return softproof::GetCoreImageInfo(file, width, height);
}

// Works from the file item alone; there is no reader object for the caller to supply, unlike the
// other formats.
bool App::OpenCoreImage(const fw::FolderItem& file, softproof::PictureMBS& picture, const fw::FolderItem& backingFile,
                        std::string& profileData, int64_t useCode, bool& progressShown) {
  return softproof::OpenCoreImage(file, picture, backingFile, profileData, useCode, progressShown, Host(*this));
}

// The parameter list equals that of OpenCoreImage, so the compiler will not notice if one is
// called in place of the other.
bool App::OpenCoreImageHuge(const fw::FolderItem& file, softproof::PictureMBS& picture,
                            const fw::FolderItem& backingFile, std::string& profileData, int64_t useCode,
                            bool& progressShown) {
  return softproof::OpenCoreImageHuge(file, picture, backingFile, profileData, useCode, progressShown, Host(*this));
}

// Judges the object passed in and not Globals::gGamma, so the caller decides which display is
// meant.
bool App::IsTavrelProofableProfile(const plugins::Lumtra& display) {
  return softproof::IsTavrelProofableProfile(display);
}

bool App::IsTavrelTuneableProfile(const plugins::Lumtra& display) { return softproof::IsTavrelTuneableProfile(display); }
