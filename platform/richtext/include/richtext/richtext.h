// The report's rich-text kit: a document of paragraphs (space before, left
// margin, page break) holding styled text runs and pictures, paginated onto
// pages of 8.5 × 11 inches with margins, printed through fw's print service
// with a hook drawn after each page's text, and exported as RTF by a small
// writer of our own. Lengths set on the model are in inches (72 points per
// inch); layout works in points.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "fw/dialogs.h"
#include "fw/fontmetrics.h"
#include "fw/graphics.h"
#include "fw/picture.h"

namespace ftc {

class FTDocument;

// A run of text in one font and size.
class FTStyleRun {
 public:
  // With the default style the run starts in the target document's default
  // font; otherwise (or without a target) in "System" 12.
  explicit FTStyleRun(FTDocument* target = nullptr, bool defaultStyle = true);
  // A font family name, or a font file's name (.ttf, .otf, .ttc, also with
  // its folders), as the report's language font is given: the font that
  // file stands for, with its weight and slant (fw::FontForFileName).
  void font(const std::string& nameOrFile);
  const std::string& fontName() const { return font_.name; }
  void changeSize(double points);
  double size() const { return font_.size; }
  void setBold(bool on) { font_.bold = on; }
  // The text's first `length` bytes; -1 for the whole text.
  void setText(const std::string& text, int length = -1);
  const std::string& text() const { return text_; }
  const fw::Font& Font() const { return font_; }

 private:
  fw::Font font_{"System", 12};
  std::string text_;
};

// A picture shown at its size in points (pixels ÷ its resolution × 72),
// times a display scale the kit may lower.
class FTPicture {
 public:
  FTPicture(FTDocument* target, fw::Picture picture, bool scalable = true, bool fixed = false);
  const fw::Picture& picture() const { return picture_; }
  double widthPoints() const;
  double heightPoints() const;
  double scale() const { return scale_; }
  void setScale(double scale) { scale_ = scale; }

 private:
  fw::Picture picture_;
  double scale_ = 1.0;
};

using FTObject = std::variant<FTStyleRun, FTPicture>;

class FTParagraph {
 public:
  explicit FTParagraph(FTDocument* document) : document_(document) {}
  void setBeforeSpace(double inches) { beforeSpace_ = inches; }
  double beforeSpace() const { return beforeSpace_; }
  void setLeftMargin(double inches) { leftMargin_ = inches; }
  double leftMargin() const { return leftMargin_; }
  // The paragraph starts a new page.
  void setPageBreak(bool on) { pageBreak_ = on; }
  bool pageBreak() const { return pageBreak_; }
  void addObject(FTObject object) { objects_.push_back(std::move(object)); }
  const std::vector<FTObject>& objects() const { return objects_; }
  // Scales the paragraph's pictures down to fit the page's printable width
  // (less the left margin) and height; none is scaled up.
  void checkPictureSizes();

 private:
  FTDocument* document_;
  double beforeSpace_ = 0, leftMargin_ = 0;
  bool pageBreak_ = false;
  std::vector<FTObject> objects_;
};

// One laid-out page: where its lines and pictures go, in points from the
// page's top left.
struct FTPage {
  struct Text {
    std::string text;
    fw::Font font;
    double x = 0, baseline = 0;
  };
  struct Image {
    fw::Picture picture;
    double x = 0, y = 0, width = 0, height = 0;        // on the page, points
    double sourceY = 0, sourceHeight = 0;               // rows of the picture, pixels
  };
  int absolutePage = 0;
  std::vector<Text> texts;
  std::vector<Image> images;
  int getAbsolutePage() const { return absolutePage; }
};

class FTDocument {
 public:
  FTDocument();
  FTDocument(const FTDocument&) = delete;
  FTDocument& operator=(const FTDocument&) = delete;

  // Appends an empty paragraph (a copy of `like`'s attributes when given)
  // and returns it; the document keeps it.
  FTParagraph& addNewParagraph(const FTParagraph* like = nullptr);
  const std::vector<std::unique_ptr<FTParagraph>>& paragraphs() const { return paragraphs_; }
  void clear() { paragraphs_.clear(); }

  double getPageWidth() const { return pageWidth_; }
  double getPageHeight() const { return pageHeight_; }
  void setPageSize(double widthInches, double heightInches);
  double getTopMargin() const { return top_; }
  double getBottomMargin() const { return bottom_; }
  double getLeftMargin() const { return left_; }
  double getRightMargin() const { return right_; }
  void setTopMargin(double inches) { top_ = inches; }
  void setBottomMargin(double inches) { bottom_ = inches; }
  void setLeftMargin(double inches) { left_ = inches; }
  void setRightMargin(double inches) { right_ = inches; }
  // Page height less the top and bottom margins, inches.
  double printableHeight() const { return pageHeight_ - top_ - bottom_; }
  double printableWidth() const { return pageWidth_ - left_ - right_; }

  // The font new runs of the default style start in.
  const fw::Font& defaultFont() const { return defaultFont_; }
  void setDefaultFont(const fw::Font& font) { defaultFont_ = font; }

  bool pageViewMode() const { return pageView_; }
  void setNormalViewMode() { pageView_ = false; }
  void setPageViewMode() { pageView_ = true; }

  // The pages, laid out with the current fw font metrics.
  std::vector<FTPage> paginate() const;
  int pageCount() const { return static_cast<int>(paginate().size()); }

  // The document as RTF (see rtf.cpp for the subset written).
  std::string getRTF() const;

 private:
  std::vector<std::unique_ptr<FTParagraph>> paragraphs_;
  double pageWidth_ = 8.5, pageHeight_ = 11;
  double top_ = 1, bottom_ = 1, left_ = 1, right_ = 1;
  bool pageView_ = false;
  fw::Font defaultFont_{"System", 12};
};

// A picture cut for a document's printable height: itself when its height
// in pixels is at most the vertical resolution × the printable height
// (truncated), else its top rows of that height and the rest, which is not
// cut again.
std::vector<fw::Picture> SliceForPage(const FTDocument& document, const fw::Picture& picture);

// Drawn after each page's text: the document, the page's graphics (in
// printer dots: W and H are the page's size in dots), the page, whether it
// is printed, and the scale = printer resolution ÷ 72.
using PostPageDraw = std::function<void(const FTDocument& view, fw::Graphics& g, const FTPage& page,
                                        bool printing, double scale)>;

// Prints the pages that the job prints (those of the print dialog's page
// range, or all) through it. The job's page graphics draws in
// points from the printable area's top left, which lies at (originLeft,
// originTop) points on the paper; the document's margins are measured from
// the paper's edges. After each page's text the hook gets the same graphics
// in printer dots (scale = dots per point). Returns the pages printed.
int Print(const FTDocument& document, fw::PrintJob& job, double scale, const PostPageDraw& hook,
          double originLeft = 0, double originTop = 0);

}  // namespace ftc
