/*
 * Application-level helpers for proofing: a shared host object, an image file prompt, conversion
 * of a large picture to a drawable one, and the text work behind the overlay steps. The overlay
 * functions work on the picture's own graphics, whose font size changes while text is being
 * measured. Size and position are therefore handed back to the caller and set again when drawing.
 */
#include "proofviews/ProofServices.h"

#include <vector>

#include "fw/dialogs.h"
#include "fw/graphics.h"
#include "proofcore/ProofPane.h"
#include "texts/DunmorStrings.h"

// The host is built on the first call and shared by all later callers, who get a reference and do
// not own it.
ProoferHost& ApplicationProoferHost() {
  static ProoferHost host;
  return host;
}

std::optional<fw::FolderItem> PromptGetImageFile() {
  const std::vector<fw::FileType> types = {
      {"Image Files", {"jpg", "jpeg", "tif", "tiff", "png", "heic", "cr2", "cr3", "dng", "nef", "arw"}}};
  std::optional<fw::FolderItem> file = fw::GetOpenFolderItem(types, DunmorStrings::kSelectImageFile());
  // The dialog's filter is not relied on: a folder, or a name whose kind is unknown, counts as no
  // choice, just like cancelling.
  if (file && (file->IsFolder() || proofcore::KindOfImageFile(file->Name()) == proofcore::ImageKind::kUnknown))
    return std::nullopt;
  return file;
}

// Packs the rows into one RGB buffer of width * height * 3 bytes. A null, closed or zero-sized
// picture gives an empty fw::Picture, which callers can test for.
fw::Picture CopyPicture(const std::shared_ptr<image::LargePicture>& picture) {
  if (!picture || !picture->IsOpen() || picture->Width() <= 0 || picture->Height() <= 0) return fw::Picture();
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(picture->Width() * picture->Height() * 3));
  for (int64_t row = 0; row < picture->Height(); ++row) {
    const std::string pixels = picture->RowInFormat(row, image::kFormatRGB);
    rgb.insert(rgb.end(), pixels.begin(), pixels.end());
  }
  return fw::Picture::FromRGB8Pixels(static_cast<int>(picture->Width()), static_cast<int>(picture->Height()), rgb);
}

namespace proofviews {

namespace {
// Both callbacks hold references to g and text, so the result must not outlive them. Measuring
// leaves g at the last size tried.
proofcore::TextMeasure MeasureOn(fw::Graphics& g, const std::string& text) {
  return {[&g, &text](double size) {
            g.SetFontSize(size);
            return g.TextWidth(text);
          },
          [&g, &text](double size, double wrap) {
            g.SetFontSize(size);
            return g.TextHeight(text, wrap);
          }};
}
}  // namespace

void SetOverlayAttributes(fw::Graphics& g, double size, double transparency) {
  g.SetBold(false);
  g.SetFontName("Helvetica");
  g.SetFontSize(size);
  g.SetTransparency(transparency);
  g.SetDrawingColor(fw::RGB(255, 255, 255));
}

double FitOverlayOnPicture(fw::Picture& picture, const std::string& text, double fraction, bool grow) {
  fw::Graphics& g = picture.GetGraphics();
  const double size = proofcore::FitOverlayTextSize(MeasureOn(g, text), g.Width(), fraction, grow, g.FontSize());
  // Fitting may have left another trial size in the graphics, so the chosen one is put back.
  g.SetFontSize(size);
  return size;
}

void CentreOverlayOnPicture(fw::Picture& picture, const std::string& text, double size, int64_t& left,
                            int64_t& top) {
  fw::Graphics& g = picture.GetGraphics();
  const proofcore::OverlayPlacement at = proofcore::CentreOverlayText(MeasureOn(g, text), size, g.Width(), g.Height());
  left = at.left;
  // The vertical position is the text baseline, not the top edge; DrawOverlayOnPicture passes it
  // to DrawText unchanged.
  top = at.baseline;
}

void DrawOverlayOnPicture(fw::Picture& picture, const std::string& text, double size, double transparency,
                          int64_t left, int64_t top) {
  fw::Graphics& g = picture.GetGraphics();
  SetOverlayAttributes(g, size, transparency);
  g.DrawText(text, static_cast<double>(left), static_cast<double>(top), 0);
}

}  // namespace proofviews
