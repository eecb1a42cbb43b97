// Pagination: each paragraph's runs are broken into words and set in lines
// no wider than the printable width less the paragraph's left margin
// (measured with fw's font metrics); a line goes to the next page when it
// would pass the printable height. A picture is a block of its own, no
// wider than a line; one taller than a whole page is cut at the page height,
// slice by slice, so every step places something and pagination always ends.
#include <algorithm>
#include <cmath>

#include "compose.h"
#include "richtext/richtext.h"

namespace ftc {
namespace {

constexpr double kPointsPerInch = 72;

struct Word {
  std::string text;  // with the blanks that follow it
  const fw::Font* font;
  bool breakAfter = false;  // a line feed ends the line after it
};

std::vector<Word> Words(const std::vector<const FTStyleRun*>& runs) {
  std::vector<Word> words;
  for (const FTStyleRun* run : runs) {
    const std::string& t = run->text();
    size_t i = 0;
    while (i < t.size()) {
      size_t end = i;
      while (end < t.size() && t[end] != ' ' && t[end] != '\n' && t[end] != '\r') ++end;
      while (end < t.size() && t[end] == ' ') ++end;
      Word w{t.substr(i, end - i), &run->Font()};
      if (end < t.size() && (t[end] == '\n' || t[end] == '\r')) {
        w.breakAfter = true;
        if (t[end] == '\r' && end + 1 < t.size() && t[end + 1] == '\n') ++end;
        ++end;
      }
      if (!w.text.empty() || w.breakAfter) words.push_back(std::move(w));
      i = end;
    }
  }
  return words;
}

class Paginator {
 public:
  Paginator(const FTDocument& d, bool continuous)
      : left_(d.getLeftMargin() * kPointsPerInch),
        top_(d.getTopMargin() * kPointsPerInch),
        width_(d.printableWidth() * kPointsPerInch),
        height_(continuous ? HUGE_VAL : std::max(1.0, d.printableHeight() * kPointsPerInch)),
        continuous_(continuous) {
    pages_.emplace_back();
  }

  void Paragraph(const FTParagraph& p) {
    if (p.pageBreak() && !continuous_ && !Empty()) NewPage();
    y_ += p.beforeSpace() * kPointsPerInch;
    const double x = left_ + p.leftMargin() * kPointsPerInch;
    const double available = std::max(1.0, width_ - p.leftMargin() * kPointsPerInch);
    std::vector<const FTStyleRun*> runs;
    for (const FTObject& o : p.objects()) {
      if (const auto* run = std::get_if<FTStyleRun>(&o)) {
        runs.push_back(run);
        continue;
      }
      Text(runs, x, available);
      runs.clear();
      Picture(std::get<FTPicture>(o), x, available);
    }
    Text(runs, x, available);
  }

  // Points used on the last page, from the top margin down.
  double Used() const { return y_; }

  std::vector<FTPage> Take() {
    for (size_t i = 0; i < pages_.size(); ++i) pages_[i].absolutePage = static_cast<int>(i);
    return std::move(pages_);
  }

 private:
  bool Empty() const { return pages_.back().texts.empty() && pages_.back().images.empty() && y_ == 0; }
  void NewPage() {
    pages_.emplace_back();
    y_ = 0;
  }
  // Room for a block of that height here, else on a new page (a block taller
  // than the page at the top of a page stays).
  void Room(double h) {
    if (y_ > 0 && y_ + h > height_) NewPage();
  }

  void Text(const std::vector<const FTStyleRun*>& runs, double x, double available) {
    if (runs.empty()) return;
    fw::FontMetrics& m = fw::CurrentFontMetrics();
    std::vector<Word> words = Words(runs);
    size_t i = 0;
    while (i < words.size()) {
      // Greedy fill: at least one word a line, so every line makes progress.
      double used = 0;
      size_t end = i;
      while (end < words.size()) {
        const double w = m.TextWidth(words[end].text, *words[end].font);
        if (end > i && used + w > available) break;
        used += w;
        ++end;
        if (words[end - 1].breakAfter) break;
      }
      double ascent = 0, lineHeight = 0;
      for (size_t k = i; k < end; ++k) {
        ascent = std::max(ascent, m.Ascent(*words[k].font));
        lineHeight = std::max(lineHeight, m.LineHeight(*words[k].font));
      }
      Room(lineHeight);
      double cx = x;
      FTPage& page = pages_.back();
      for (size_t k = i; k < end; ++k) {
        const bool sameRun = k > i && words[k].font == words[k - 1].font && !page.texts.empty();
        if (sameRun) {
          page.texts.back().text += words[k].text;
        } else {
          page.texts.push_back(FTPage::Text{words[k].text, *words[k].font, cx, top_ + y_ + ascent});
        }
        cx += m.TextWidth(words[k].text, *words[k].font);
      }
      y_ += lineHeight;
      i = end;
    }
  }

  // A picture wider than the line is set at the line's width, its height in
  // proportion, so nothing of it passes the right margin.
  void Picture(const FTPicture& p, double x, double available) {
    if (!p.picture() || p.picture().Height() <= 0) return;
    const double fit = p.widthPoints() > available ? available / p.widthPoints() : 1.0;
    const double h = p.heightPoints() * fit, w = p.widthPoints() * fit;
    const double rowsPerPoint = p.picture().Height() / h;
    Room(h);
    double done = 0;  // points of the picture placed so far
    while (done < h) {
      const double part = std::min(h - done, height_ - y_);
      if (part <= 0) {
        NewPage();
        continue;
      }
      pages_.back().images.push_back(
          FTPage::Image{p.picture(), x, top_ + y_, w, part, done * rowsPerPoint, part * rowsPerPoint});
      done += part;
      y_ += part;
      if (done < h) NewPage();
    }
  }

  double left_, top_, width_, height_;
  bool continuous_;
  double y_ = 0;
  std::vector<FTPage> pages_;
};

}  // namespace

Composition Compose(const FTDocument& document, bool continuous) {
  Paginator p(document, continuous);
  for (const auto& paragraph : document.paragraphs()) p.Paragraph(*paragraph);
  Composition c;
  c.usedHeight = p.Used();
  c.pages = p.Take();
  return c;
}

std::vector<FTPage> FTDocument::paginate() const { return Compose(*this, false).pages; }

int Print(const FTDocument& document, fw::PrintJob& job, double scale, const PostPageDraw& hook, double originLeft,
          double originTop) {
  const std::vector<FTPage> pages = document.paginate();
  int printed = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    // Only the pages the print dialog chose, one sheet after the other.
    if (!job.PrintsPage(static_cast<int>(i) + 1)) continue;
    if (printed++ > 0) job.NextPage();
    fw::Graphics& g = job.Page();
    g.SaveState();
    g.Translate(-originLeft, -originTop);
    for (const FTPage::Text& t : pages[i].texts) {
      g.SetTextFont(t.font);
      g.SetDrawingColor(fw::Color{0, 0, 0, 0});
      g.DrawText(t.text, t.x, t.baseline);
    }
    for (const FTPage::Image& im : pages[i].images)
      g.DrawPicture(im.picture, im.x, im.y, im.width, im.height, 0, im.sourceY, im.picture.Width(), im.sourceHeight);
    g.RestoreState();
    if (hook) {
      // The hook draws in printer dots.
      g.SaveState();
      g.ScaleUnits(scale);
      hook(document, g, pages[i], true, scale);
      g.ScaleUnits(1 / scale);
      g.RestoreState();
    }
  }
  return printed;
}

}  // namespace ftc
