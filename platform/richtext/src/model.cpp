// The document model: paragraphs of runs and pictures with their attributes,
// the page geometry, and the cut of a tall picture for the printable height.
#include <cmath>

#include "fw/exceptions.h"
#include "fw/files.h"
#include "fw/graphics.h"
#include "richtext/richtext.h"

namespace ftc {

FTStyleRun::FTStyleRun(FTDocument* target, bool defaultStyle) {
  if (target && defaultStyle) font_ = target->defaultFont();
}

void FTStyleRun::font(const std::string& nameOrFile) {
  // An empty name changes the name alone; bold, italic and size stay as they were.
  if (nameOrFile.empty()) {
    font_.name = "System";
    return;
  }
  // A font file is looked up by its name; a path's folders do not matter.
  const size_t slash = nameOrFile.find_last_of('/');
  const fw::Font f = fw::FontForFileName(slash == std::string::npos ? nameOrFile : nameOrFile.substr(slash + 1),
                                         font_.size);
  // The size is left out on purpose: only changeSize sets it.
  font_.name = f.name;
  font_.bold = f.bold;
  font_.italic = f.italic;
}

void FTStyleRun::changeSize(double points) {
  // Written as a negation so that NaN is refused along with zero and negatives.
  if (!(points > 0)) throw fw::InvalidArgumentException("a text size must be positive");
  font_.size = points;
}

void FTStyleRun::setText(const std::string& text, int length) {
  // A negative length means the whole text and is tested first, since the cast would turn it into
  // a huge number. The length counts bytes, not characters.
  text_ = length < 0 || static_cast<size_t>(length) >= text.size() ? text : text.substr(0, length);
}

FTPicture::FTPicture(FTDocument*, fw::Picture picture, bool, bool) : picture_(std::move(picture)) {}

double FTPicture::widthPoints() const {
  if (!picture_) return 0;
  const double dpi = picture_.HorizontalResolution();
  // 300 pixels at 150 dpi give 144 points at scale 1; without a resolution, one pixel counts as
  // one point.
  return picture_.Width() * 72.0 / (dpi > 0 ? dpi : 72) * scale_;
}

double FTPicture::heightPoints() const {
  if (!picture_) return 0;
  const double dpi = picture_.VerticalResolution();
  return picture_.Height() * 72.0 / (dpi > 0 ? dpi : 72) * scale_;
}

void FTParagraph::checkPictureSizes() {
  if (!document_) return;
  const double width = (document_->printableWidth() - leftMargin_) * 72;
  const double height = document_->printableHeight() * 72;
  for (FTObject& o : objects_) {
    auto* p = std::get_if<FTPicture>(&o);
    if (!p) continue;
    // Measure at full size: on a second call a picture already shrunk would seem to fit and be set
    // back to 1.0.
    p->setScale(1.0);
    const double w = p->widthPoints(), h = p->heightPoints();
    // The tighter limit wins and nothing is enlarged: 936 x 864 points in 468 x 648 gives min(0.5,
    // 0.75) = 0.5.
    double scale = 1.0;
    if (w > width && width > 0) scale = std::min(scale, width / w);
    if (h > height && height > 0) scale = std::min(scale, height / h);
    p->setScale(scale);
  }
}

FTDocument::FTDocument() = default;

FTParagraph& FTDocument::addNewParagraph(const FTParagraph* like) {
  auto p = std::make_unique<FTParagraph>(this);
  // Only the spacing and left margin carry over, not the objects or a page break.
  if (like) {
    p->setBeforeSpace(like->beforeSpace());
    p->setLeftMargin(like->leftMargin());
  }
  paragraphs_.push_back(std::move(p));
  return *paragraphs_.back();
}

void FTDocument::setPageSize(double widthInches, double heightInches) {
  // Both sizes are checked before either is stored, so a throw leaves the old page size whole.
  if (!(widthInches > 0) || !(heightInches > 0)) throw fw::InvalidArgumentException("a page size must be positive");
  pageWidth_ = widthInches;
  pageHeight_ = heightInches;
}

// Cuts once at most: 2000 rows with a slice of 900 give 900 and 1100, so the second part can still
// exceed a page.
std::vector<fw::Picture> SliceForPage(const FTDocument& document, const fw::Picture& picture) {
  if (!picture) return {};
  const int slice = static_cast<int>(picture.VerticalResolution() * document.printableHeight());
  if (slice <= 0 || slice >= picture.Height()) return {picture};
  const auto cut = [&](int top, int rows) {
    fw::Picture part(picture.Width(), rows, picture.Depth());
    // The parts need the source's resolution to keep its size in points.
    part.SetResolution(picture.HorizontalResolution(), picture.VerticalResolution());
    // Unscaled: the part's graphics draws in its pixels.
    part.GetGraphics().DrawPicture(picture, 0, 0, part.Width(), rows, 0, top, picture.Width(), rows);
    return part;
  };
  return {cut(0, slice), cut(slice, picture.Height() - slice)};
}

}  // namespace ftc
