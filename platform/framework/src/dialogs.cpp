// Page set-up values, the shortcuts of the framework's dialog names, print
// jobs over paged devices, and the scripted backend's dialogs: answers from
// the queue (or the description), entries in the transcript, and PDF files
// for print jobs.
#include "fw/dialogs.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "fw/exceptions.h"
#include "fw/services.h"
#include "fw/window.h"
#include "graphics_internal.h"
#include "print_job.h"
#include "ui_internal.h"

namespace fw {

// --- PrinterSetup -----------------------------------------------------------------------

int PrinterSetup::HorizontalResolution() const {
  // A negative maximum means no limit. With a 600 dpi printer, a maximum of 300 gives 300 and a
  // maximum of -1 gives 600.
  return maxHorizontal_ < 0 ? printerResolution_ : std::min(maxHorizontal_, printerResolution_);
}

int PrinterSetup::VerticalResolution() const {
  return maxVertical_ < 0 ? printerResolution_ : std::min(maxVertical_, printerResolution_);
}

// The page is kept in points, 72 to the inch: 576 points at 300 dots per inch are 576 / 72 * 300 =
// 2400 dots. The size therefore follows the limited resolution, not the printer's own.
int PrinterSetup::Width() const { return static_cast<int>(std::lround(pageWidth_ / 72 * HorizontalResolution())); }
int PrinterSetup::Height() const { return static_cast<int>(std::lround(pageHeight_ / 72 * VerticalResolution())); }

// Turns the page a quarter turn, and turning it back restores the former margins. Margins of left
// 10, top 20, right 30 and bottom 40 become left 20, top 30, right 40 and bottom 10. Only left and
// top are stored; the other two follow from the paper and page sizes.
void PrinterSetup::SetLandscape(bool on) {
  if (on == landscape_) return;
  landscape_ = on;
  // The paper turns; the margins turn with it.
  const double right = paperWidth_ - pageLeft_ - pageWidth_;
  // Right and bottom must be worked out before the swaps below, while the sizes still belong to
  // the old orientation.
  const double bottom = paperHeight_ - pageTop_ - pageHeight_;
  std::swap(paperWidth_, paperHeight_);
  std::swap(pageWidth_, pageHeight_);
  // Turning on moves the old top to the left and the old right to the top; turning off does the
  // reverse, the bottom becoming the left and the left becoming the top.
  const double left = on ? pageTop_ : bottom;
  const double top = on ? right : pageLeft_;
  pageLeft_ = left;
  pageTop_ = top;
}

void PrinterSetup::SetPaper(double width, double height, double left, double top, double pageWidth,
                            double pageHeight) {
  // Half a point of slack allows for rounded sizes: on paper 612 wide, a left margin of 18 with a
  // page of 594.4 ends at 612.4 and passes. The check comes before any assignment, so a refused
  // call leaves the setup unchanged.
  if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0 || left < 0 || top < 0 ||
      left + pageWidth > width + 0.5 || top + pageHeight > height + 0.5)
    throw InvalidArgumentException("fw: a page must lie on its paper");
  paperWidth_ = width;
  paperHeight_ = height;
  pageLeft_ = left;
  pageTop_ = top;
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
}

bool PrinterSetup::PageSetupDialog() { return Dialogs().PageSetup(*this); }

// --- shortcuts --------------------------------------------------------------------------

std::string WithDefaultSuffix(const std::string& path, const FileDialogRequest& request) {
  // Only the last path component is examined, so a dot in a folder's name is not mistaken for an
  // extension. A path ending in a slash has no name and comes back unchanged.
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (request.defaultSuffix.empty() || name.empty()) return path;
  // Takes an unsigned char because tolower is undefined for negative values, which bytes of UTF-8
  // text can have as plain char.
  const auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
  const auto endsIn = [&](const std::string& extension) {
    const std::string tail = "." + extension;
    // The name must be longer than the extension with its dot, so ".pdf" alone does not count as
    // ending in "pdf". The same test keeps the iterator arithmetic below inside the name.
    return !extension.empty() && name.size() > tail.size() &&
           std::equal(tail.begin(), tail.end(), name.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
  };
  if (endsIn(request.defaultSuffix)) return path;
  // An extension of any offered type is accepted as well. With "pdf" as default and "txt" among
  // the types, "a.TXT" stays, while "report.v2" becomes "report.v2.pdf".
  for (const FileType& type : request.types)
    if (std::any_of(type.extensions.begin(), type.extensions.end(), endsIn)) return path;
  return path + "." + request.defaultSuffix;
}

std::optional<FolderItem> GetOpenFolderItem(const std::vector<FileType>& types, const std::string& title) {
  FileDialogRequest r;
  r.kind = FileDialogRequest::Kind::Open;
  r.types = types;
  r.title = title;
  return Dialogs().ChooseFile(r);
}

std::optional<FolderItem> GetSaveFolderItem(const std::vector<FileType>& types, const std::string& suggestedName,
                                            const std::string& title) {
  FileDialogRequest r;
  r.kind = FileDialogRequest::Kind::Save;
  r.types = types;
  r.suggestedName = suggestedName;
  r.title = title;
  return Dialogs().ChooseFile(r);
}

std::optional<FolderItem> SelectFolder(const std::string& prompt, const FolderItem& initial,
                                       const std::string& actionCaption, const std::string& cancelCaption) {
  FileDialogRequest r;
  r.kind = FileDialogRequest::Kind::SelectFolder;
  r.prompt = prompt;
  r.initialFolder = initial;
  r.actionCaption = actionCaption;
  r.cancelCaption = cancelCaption;
  return Dialogs().ChooseFile(r);
}

bool SelectColor(Color& color, const std::string& prompt) {
  // The current colour goes in as the dialog's starting choice and is overwritten only when one is
  // chosen.
  std::optional<Color> chosen = Dialogs().ChooseColor(prompt, color);
  if (!chosen) return false;
  color = *chosen;
  return true;
}

std::unique_ptr<PrintJob> OpenPrinterDialog(const PrinterSetup* setup) { return Dialogs().OpenPrinter(setup); }

// --- print jobs -------------------------------------------------------------------------

namespace detail {

// Gives the device the setup's paper and margins, in points. Right and bottom margins are whatever
// the paper leaves beside and below the page.
void ApplySetup(QPagedPaintDevice& device, const PrinterSetup& setup) {
  QPageSize size(QSizeF(setup.PaperWidth(), setup.PaperHeight()), QPageSize::Point, QString(),
                 QPageSize::ExactMatch);
  QMarginsF margins(setup.PageLeft(), setup.PageTop(), setup.PaperWidth() - setup.PageLeft() - setup.PageWidth(),
                    setup.PaperHeight() - setup.PageTop() - setup.PageHeight());
  // The orientation is Portrait even for a landscape setup, because SetLandscape has already
  // swapped width and height; naming Landscape here would turn the page a second time.
  device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, margins, QPageLayout::Point));
}

namespace {

// Bytes gathered before they go to the file: the PDF writer writes in small pieces.
constexpr size_t kPrintFileBuffer = 64 * 1024;

void TellPrintFailed(const std::string& path, int error) {
  MessageBoxRequest box;
  box.message = "Could not print to " + path + ": " + std::strerror(error) + ".";
  box.icon = MessageBoxRequest::Icon::Caution;
  MessageBoxes().Show(box);
}

}  // namespace

PrintFile::PrintFile(const std::string& path) : path_(path), replacement_(path) { open(QIODevice::WriteOnly); }

PrintFile::~PrintFile() = default;

// The device is write-only, so a read reports an error.
qint64 PrintFile::readData(char*, qint64) { return -1; }

// Accepting bytes means only that they are buffered. A failed write may thus show up in a later
// call or not until Commit, and once one has failed, later calls are refused.
qint64 PrintFile::writeData(const char* data, qint64 size) {
  if (error_ != 0) return -1;
  buffer_.append(data, static_cast<size_t>(size));
  if (buffer_.size() >= kPrintFileBuffer && !Flush()) return -1;
  return size;
}

bool PrintFile::Flush() {
  // errno is taken right after the failed write, before another call can change it. The first
  // error is kept, and nothing more is written after it.
  if (error_ == 0 && !WriteAll(replacement_.Descriptor(), buffer_.data(), buffer_.size())) error_ = errno;
  // Cleared after a failure too: the error stays set, so these bytes would not be tried again.
  buffer_.clear();
  return error_ == 0;
}

// Writes out the last partial buffer before the replacement is committed, so a failed write throws
// and the replacement is not committed. Needs to be called after the PDF writer has finished, or
// the end of the document would be missing.
void PrintFile::Commit() {
  if (!Flush()) throw IOException("cannot write " + path_ + ": " + std::strerror(error_), error_);
  close();
  replacement_.Commit();
}

// Turns a failure to open the file into a message to the user and a null result, which the caller
// must check. Exceptions other than IOException pass through.
std::unique_ptr<PrintFile> OpenPrintFile(const std::string& path) {
  try {
    return std::make_unique<PrintFile>(path);
  } catch (const IOException& e) {
    TellPrintFailed(path, e.ErrorNumber());
    return nullptr;
  }
}

// Notes how many exceptions are in flight when the job opens. A job opened during some other
// unwinding starts with a count of 1, and only a higher count at its end marks its own drawing as
// broken off.
PagedPrintJob::PagedPrintJob(std::unique_ptr<QPagedPaintDevice> device, const PrinterSetup& setup, double dotsPerPoint,
                             std::unique_ptr<PrintFile> file)
    : file_(std::move(file)), device_(std::move(device)), exceptionsAtStart_(std::uncaught_exceptions()) {
  if (!painter_.begin(device_.get())) throw IOException("fw: the printer could not be opened");
  // Lets callers draw in points whatever the device's resolution: at 4 dots per point, a line of
  // 72 points covers 288 dots.
  painter_.scale(dotsPerPoint, dotsPerPoint);
  graphics_ = MakeGraphics(painter_, setup.PageWidth(), setup.PageHeight(), dotsPerPoint);
}

PagedPrintJob::~PagedPrintJob() {
  // The order matters: the graphics draws through the painter, the painter must end before its
  // device goes, and the writer must be done with the file before it is committed.
  graphics_.reset();
  if (painter_.isActive()) painter_.end();
  // A job without a file of its own has nothing to put in place.
  if (!file_) return;
  device_.reset();
  // A job dropped while an error unwinds the drawing printed only part of
  // the pages: its file is not put in place.
  if (std::uncaught_exceptions() > exceptionsAtStart_) return;
  try {
    file_->Commit();
  } catch (const IOException& e) {
    // Showing the box can itself throw, and an exception that left this destructor would terminate
    // the program.
    try {
      TellPrintFailed(file_->Path(), e.ErrorNumber());
    } catch (...) {  // a quit that comes while the box is up: nothing is left to tell
    }
  }
}

void PagedPrintJob::NextPage() {
  device_->newPage();
  ++pages_;
}

bool PagedPrintJob::PrintsPage(int page) const {
  // A printer's range counts only when the dialog chose to print a range
  // (a range the print server applies itself is not the program's).
  if (const auto* printer = dynamic_cast<const QPrinter*>(device_.get()))
    if (printer->printRange() != QPrinter::PageRange) return true;
  // An empty set of ranges means the whole document. With the range 2-3, page 1 is skipped and
  // page 2 is printed.
  const QPageRanges ranges = device_->pageRanges();
  return ranges.isEmpty() || ranges.contains(page);
}

}  // namespace detail

// --- the scripted backend's dialogs -----------------------------------------------------

namespace {

constexpr int kPdfDotsPerPoint = 4;  // 288 dots per inch

// For file, colour and menu dialogs, a missing or empty answer counts as Cancel. PageSetup and
// OpenPrinter differ: with no answer queued they take OK.
bool Cancels(const std::optional<std::string>& answer) {
  return !answer || answer->empty() || *answer == "Cancel";
}

// Gives a form such as "Text (txt md)|PDF (pdf)" for the transcript.
std::string TypesText(const std::vector<FileType>& types) {
  std::string out;
  for (const FileType& t : types) {
    if (!out.empty()) out += "|";
    out += t.name + " (";
    for (size_t i = 0; i < t.extensions.size(); ++i) out += (i ? " " : "") + t.extensions[i];
    out += ")";
  }
  return out;
}

// Gives the names in menu order with a dash for a separator, such as "Open|-|Quit". Submenus are
// not descended into.
std::string MenuText(const MenuItem& menu) {
  std::string out;
  for (int i = 0; i < menu.Count(); ++i) {
    MenuItem item = menu.Item(i);
    if (!out.empty()) out += "|";
    out += item.IsSeparator() ? std::string("-") : item.Name();
  }
  return out;
}

// Reads the form that HexColor writes. `out` is set only on success.
bool ParseHexColor(const std::string& text, Color* out) {
  if (text.size() != 7 || text[0] != '#') return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
  // strtoul stops at the first character that is not a hex digit, so "#12345G" leaves `end` at the
  // G and is refused.
  if (*end) return false;
  *out = ColorFromHex(static_cast<uint32_t>(v));
  return true;
}

std::string HexColor(Color c) {
  // Holds the hash sign, six digits and the closing null: red 255, green 128 and blue 0 give
  // "#FF8000".
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.red, c.green, c.blue);
  return buf;
}

}  // namespace

void ScriptedServices::QueueDialogAnswer(const std::string& answer) { dialogAnswers_.push_back(answer); }

// Answers are used strictly in the order queued; the dialog's text plays no part in the match. A
// script must therefore queue them in the order the dialogs appear, as one taken by an unexpected
// dialog shifts those after it. An empty queue gives nullopt, which callers can tell from a queued
// empty string.
std::optional<std::string> ScriptedServices::NextDialogAnswer(const std::string&) {
  if (dialogAnswers_.empty()) return std::nullopt;
  std::string a = dialogAnswers_.front();
  dialogAnswers_.pop_front();
  return a;
}

// The request's types are only written to the transcript here; neither they nor allowItem restrict
// the answer. The entry is recorded after the answer is resolved, so it shows the final path, with
// any suffix added.
std::optional<FolderItem> ScriptedServices::ChooseFile(const FileDialogRequest& request) {
  const char* kind = request.kind == FileDialogRequest::Kind::Open   ? "open-file"
                     : request.kind == FileDialogRequest::Kind::Save ? "save-file"
                                                                     : "select-folder";
  const std::string text = request.prompt.empty() ? request.title : request.prompt;
  std::optional<std::string> answer = NextDialogAnswer(text);
  TranscriptEntry e{kind, text, {}};
  // With no prompt, the title already serves as the entry's text, so it is listed separately only
  // when both are given.
  if (!request.title.empty() && !request.prompt.empty()) e.details.push_back("title: " + request.title);
  if (!request.types.empty()) e.details.push_back("types: " + TypesText(request.types));
  if (!request.suggestedName.empty()) e.details.push_back("suggested: " + request.suggestedName);
  if (!request.defaultSuffix.empty()) e.details.push_back("suffix: " + request.defaultSuffix);
  if (request.initialFolder.IsValid()) e.details.push_back("folder: " + request.initialFolder.Path());
  if (!request.actionCaption.empty()) e.details.push_back("action: " + request.actionCaption);
  if (!request.cancelCaption.empty()) e.details.push_back("cancel: " + request.cancelCaption);
  if (request.parent) e.details.push_back("parent: " + request.parent->Title());
  std::optional<FolderItem> chosen;
  if (!Cancels(answer)) {
    std::string a = *answer;
    // As a save dialog does: a name not ending in the default extension takes it.
    if (request.kind == FileDialogRequest::Kind::Save) a = WithDefaultSuffix(a, request);
    // Cancels has ruled out an empty answer, so there is a first character to look at. A relative
    // answer is joined to the starting folder: "a.pdf" in "/tmp/out" gives "/tmp/out/a.pdf".
    if (a[0] == '/' || !request.initialFolder.IsValid()) chosen = FolderItem(a);
    else chosen = FolderItem(request.initialFolder.Path() + "/" + a);
  }
  e.details.push_back("answer: " + (chosen ? chosen->Path() : std::string("Cancel")));
  Record(std::move(e));
  return chosen;
}

namespace {

// Whether a dialog of this request offers the item for choosing.
bool Offered(const FileDialogRequest& r, const FolderItem& item) {
  if (!item.IsValid()) return false;
  if (!r.showHidden && item.Name().starts_with(".")) return false;
  // Anything that is not a folder is treated as a file.
  if (item.IsFolder() ? !r.canChooseFolders : !r.canChooseFiles) return false;
  // The caller's own test runs last, so it sees only items that passed the checks above.
  return !r.allowItem || r.allowItem(item);
}

}  // namespace

// The fallback for a service without a multiple-choice dialog: it gives one item at most, even
// when several were asked for. An item that allowItem refuses yields an empty list, the same as a
// cancel.
std::vector<FolderItem> DialogService::ChooseFiles(const FileDialogRequest& request) {
  std::optional<FolderItem> one = ChooseFile(request);
  if (!one || (request.allowItem && !request.allowItem(*one))) return {};
  return {*one};
}

// The answer holds one path per line. Each is resolved against the starting folder and then tested
// as the real dialog's offer would be, with refused ones noted in the transcript.
std::vector<FolderItem> ScriptedServices::ChooseFiles(const FileDialogRequest& request) {
  const std::string text = request.prompt.empty() ? request.title : request.prompt;
  std::optional<std::string> answer = NextDialogAnswer(text);
  TranscriptEntry e{"open-files", text, {}};
  if (!request.title.empty() && !request.prompt.empty()) e.details.push_back("title: " + request.title);
  if (!request.types.empty()) e.details.push_back("types: " + TypesText(request.types));
  if (request.initialFolder.IsValid()) e.details.push_back("folder: " + request.initialFolder.Path());
  std::string options = request.multipleSelection ? "multiple" : "single";
  if (request.canChooseFiles) options += ", files";
  if (request.canChooseFolders) options += ", folders";
  if (request.showHidden) options += ", hidden";
  e.details.push_back("options: " + options);
  if (!request.actionCaption.empty()) e.details.push_back("action: " + request.actionCaption);
  if (!request.cancelCaption.empty()) e.details.push_back("cancel: " + request.cancelCaption);
  if (request.parent) e.details.push_back("parent: " + request.parent->Title());
  std::vector<FolderItem> chosen;
  if (!Cancels(answer)) {
    size_t start = 0;
    const std::string& a = *answer;
    // The last piece sets start to one past the size, which ends the loop. "a.txt" and "b.txt"
    // with a blank line between them make 12 characters: the pieces start at 0, 6 and 7, the empty
    // one is skipped, and start then becomes 13.
    while (start <= a.size()) {
      size_t end = a.find('\n', start);
      if (end == std::string::npos) end = a.size();
      const std::string path = a.substr(start, end - start);
      start = end + 1;
      if (path.empty()) continue;
      const FolderItem item = path[0] == '/' || !request.initialFolder.IsValid()
                                  ? FolderItem(path)
                                  : FolderItem(request.initialFolder.Path() + "/" + path);
      if (!Offered(request, item)) {
        e.details.push_back("not offered: " + item.Path());
        continue;
      }
      // Single selection keeps the first offered path. Later ones are still tested above, so
      // refused paths are recorded even after a choice was made.
      if (!request.multipleSelection && !chosen.empty()) continue;
      chosen.push_back(item);
    }
  }
  // Covers both a cancelled dialog and an answer whose paths were all refused.
  if (chosen.empty()) e.details.push_back("answer: Cancel");
  for (const FolderItem& item : chosen) e.details.push_back("answer: " + item.Path());
  Record(std::move(e));
  return chosen;
}

std::optional<Color> ScriptedServices::ChooseColor(const std::string& prompt, Color initial) {
  std::optional<std::string> answer = NextDialogAnswer(prompt);
  TranscriptEntry e{"color", prompt, {"initial: " + HexColor(initial)}};
  std::optional<Color> chosen;
  Color c;
  // Text that is not a colour acts as a cancel for the caller, but the transcript tells the two
  // apart so that a mistyped script shows.
  if (!Cancels(answer) && ParseHexColor(*answer, &c)) chosen = c;
  if (chosen) e.details.push_back("answer: " + HexColor(*chosen));
  else e.details.push_back(Cancels(answer) ? "answer: Cancel" : "answer: Cancel (not a colour: " + *answer + ")");
  Record(std::move(e));
  return chosen;
}

// Records the paper size and reports the answer without changing the setup. With no answer queued,
// the result is OK.
bool ScriptedServices::PageSetup(PrinterSetup& setup) {
  std::optional<std::string> answer = NextDialogAnswer("Page Setup");
  const bool ok = !answer || *answer == "OK";
  Record({"page-setup", "",
          {"paper: " + std::to_string(std::lround(setup.PaperWidth())) + " x " +
               std::to_string(std::lround(setup.PaperHeight())),
           std::string("answer: ") + (ok ? "OK" : "Cancel")}});
  return ok;
}

std::unique_ptr<PrintJob> ScriptedServices::OpenPrinter(const PrinterSetup* setup) {
  std::optional<std::string> answer = NextDialogAnswer("Print");
  const bool ok = !answer || *answer == "OK";
  if (!ok) {
    Record({"print", "", {"answer: Cancel"}});
    return nullptr;
  }
  // Counts accepted jobs only, so a cancelled dialog uses up no number. A job whose file then
  // fails to open keeps its number.
  ++printJobs_;
  std::string path = printFile;
  if (path.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps programs running side by side apart, and the %n, filled in below, keeps
    // one program's jobs apart.
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/fw-print-" + std::to_string(getpid()) + "-%n.pdf";
  }
  // Only the first %n is replaced: "out-%n.pdf" becomes "out-2.pdf" for the second job. A path
  // without one is used as it is, so later jobs name the same file.
  if (auto at = path.find("%n"); at != std::string::npos) path.replace(at, 2, std::to_string(printJobs_));
  PrinterSetup used = setup ? *setup : defaultPrintSetup;
  TranscriptEntry e{"print", path, {"answer: OK"}};
  QPageRanges ranges;
  if (!printPageRanges.empty()) {
    std::string text;
    for (const auto& [first, last] : printPageRanges) {
      // The transcript lists the same ranges the writer gets, such as "2-3,5-5". With none given,
      // the set stays empty and every page prints.
      ranges.addRange(first, last);
      text += (text.empty() ? "" : ",") + std::to_string(first) + "-" + std::to_string(last);
    }
    e.details.push_back("pages: " + text);
  }
  // Recorded before the file is opened, so the print entry precedes any message about a failure to
  // open it.
  Record(std::move(e));
  std::unique_ptr<detail::PrintFile> file = detail::OpenPrintFile(path);
  if (!file) return nullptr;
  auto writer = std::make_unique<QPdfWriter>(file.get());
  // Must match the scale handed to the job below: 72 * 4 = 288 dots per inch, so that one point
  // drawn is one point on paper.
  writer->setResolution(72 * kPdfDotsPerPoint);
  detail::ApplySetup(*writer, used);
  writer->setPageRanges(ranges);
  // The writer holds a plain pointer to the file, so the job takes both; moving the unique_ptr
  // leaves the file at the same address.
  return std::make_unique<detail::PagedPrintJob>(std::move(writer), used, kPdfDotsPerPoint, std::move(file));
}

// Takes an answer from the queue and records an entry even for a nil menu, so later answers stay
// in step.
std::string ScriptedServices::PopUpMenu(const MenuItem& menu, int x, int y) {
  std::optional<std::string> answer = NextDialogAnswer(menu.IsNil() ? std::string() : menu.Name());
  std::string chosen;
  if (!Cancels(answer) && !menu.IsNil()) {
    MenuItem item = menu.FindItem(*answer);
    // An answer that names a missing or disabled item or a separator chooses nothing, as a click
    // on it would.
    if (item && item.Enabled() && !item.IsSeparator()) chosen = *answer;
  }
  Record({"menu", menu.IsNil() ? std::string() : menu.Name(),
          {"at: " + std::to_string(x) + "," + std::to_string(y), "items: " + (menu.IsNil() ? "" : MenuText(menu)),
           "answer: " + (chosen.empty() ? std::string("none") : chosen)}});
  return chosen;
}

// Records a change of state only: hiding twice leaves one entry, and a single Show undoes both.
void ScriptedServices::Hide() {
  if (cursorHidden_) return;
  cursorHidden_ = true;
  Record({"cursor", "hidden", {}});
}

void ScriptedServices::Show() {
  if (!cursorHidden_) return;
  cursorHidden_ = false;
  Record({"cursor", "shown", {}});
}

}  // namespace fw
