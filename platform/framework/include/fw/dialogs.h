// The standard dialogs as a service: open, save and select-folder with file
// types, the colour picker, page set-up and the print dialog (which answers
// a print job whose pages are graphics), and contextual menus. The real
// backend shows Qt dialogs; the scripted one (ScriptedServices) takes queued
// answers and writes what was asked to the transcript.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fw/color.h"
#include "fw/files.h"
#include "fw/menu.h"

namespace fw {

class Graphics;
class Window;

struct FileType {
  std::string name;                     // "Target Files"
  std::vector<std::string> extensions;  // without the dot; empty: any file
};

struct FileDialogRequest {
  enum class Kind { Open, Save, SelectFolder };
  Kind kind = Kind::Open;
  std::string title;
  std::string prompt;
  FolderItem initialFolder;   // invalid: the platform's choice
  std::string suggestedName;  // the name a save dialog proposes
  // A save dialog adds this extension (without the dot) to a chosen name
  // that does not already end in it or in another extension of `types`
  // (any case): "Soft 2.2" becomes "Soft 2.2.crv". It does so before its
  // own question about replacing an existing file, so that the question is
  // about the name written.
  std::string defaultSuffix;
  std::vector<FileType> types;
  // Open dialogs shown through ChooseFiles: several items at once, folders
  // beside (or instead of) files, hidden files listed. The captions of the
  // action and cancel buttons ("" the platform's own) hold for those and
  // for select-folder dialogs.
  bool multipleSelection = false;
  bool canChooseFiles = true;
  bool canChooseFolders = false;
  bool showHidden = false;
  std::string actionCaption;
  std::string cancelCaption;
  // Decides for each item the dialog would offer whether it may be chosen;
  // unset: every item of the types.
  std::function<bool(const FolderItem& item)> allowItem;
  // The window the dialog belongs to: it is shown over that window as its
  // sheet, modal to it alone. nullptr: a free dialog, modal to the whole
  // application.
  const Window* parent = nullptr;
};

// Page and printer settings. Sizes are in dots of the resolution; the
// resolution is 72 dots per inch unless the maximum resolution allows more
// (-1: the printer's full resolution).
class PrinterSetup {
 public:
  int MaxHorizontalResolution() const { return maxHorizontal_; }
  int MaxVerticalResolution() const { return maxVertical_; }
  void SetMaxHorizontalResolution(int dpi) { maxHorizontal_ = dpi; }
  void SetMaxVerticalResolution(int dpi) { maxVertical_ = dpi; }
  int HorizontalResolution() const;
  int VerticalResolution() const;
  // The printable area, in dots.
  int Width() const;
  int Height() const;
  // The paper and its printable area in points (1/72 inch).
  double PaperWidth() const { return paperWidth_; }
  double PaperHeight() const { return paperHeight_; }
  double PageLeft() const { return pageLeft_; }
  double PageTop() const { return pageTop_; }
  double PageWidth() const { return pageWidth_; }
  double PageHeight() const { return pageHeight_; }
  bool Landscape() const { return landscape_; }
  void SetLandscape(bool on);
  // The printer's own resolution, dots per inch.
  int PrinterResolution() const { return printerResolution_; }

  // Shows the page set-up dialog; true when it was accepted.
  bool PageSetupDialog();

  // For dialog backends: the paper (points) and the printable area in it.
  void SetPaper(double width, double height, double left, double top, double pageWidth,
                double pageHeight);
  void SetPrinterResolution(int dpi) { printerResolution_ = dpi; }

 private:
  int maxHorizontal_ = 72, maxVertical_ = 72;
  // A4 with 18-point margins.
  double paperWidth_ = 595.28, paperHeight_ = 841.89;
  double pageLeft_ = 18, pageTop_ = 18, pageWidth_ = 559.28, pageHeight_ = 805.89;
  bool landscape_ = false;
  int printerResolution_ = 600;
};

// A print job: the graphics of the current page, in points from the
// printable area's top left. Destroying the job ends it and prints.
class PrintJob {
 public:
  virtual ~PrintJob() = default;
  virtual Graphics& Page() = 0;
  virtual void NextPage() = 0;
  virtual int PageCount() const = 0;
  // Whether the document's page `page` (from 1) is among the pages the
  // print dialog chose; every page when it chose no range. A caller that
  // lays out pages itself prints only these.
  virtual bool PrintsPage(int page) const {
    static_cast<void>(page);
    return true;
  }
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // The chosen file or folder; nullopt when cancelled.
  virtual std::optional<FolderItem> ChooseFile(const FileDialogRequest& request) = 0;
  // The chosen items in the dialog's order, with the request's selection
  // options and item filter; empty when cancelled. This default asks
  // ChooseFile for one item and applies the filter to it.
  virtual std::vector<FolderItem> ChooseFiles(const FileDialogRequest& request);
  // The chosen colour; nullopt when cancelled.
  virtual std::optional<Color> ChooseColor(const std::string& prompt, Color initial) = 0;
  virtual bool PageSetup(PrinterSetup& setup) = 0;
  // The print dialog (with `setup` when given); nullptr when cancelled.
  virtual std::unique_ptr<PrintJob> OpenPrinter(const PrinterSetup* setup) = 0;
  // A contextual menu at a desktop point; the name of the chosen item, ""
  // when none was chosen.
  virtual std::string PopUpMenu(const MenuItem& menu, int x, int y) = 0;
};

// The service in use, chosen like the other services.
// The path with "." and the request's default suffix after its name unless
// the name ends so already, or in an extension of the request's types, in
// any case; the path unchanged when the suffix or the name is empty.
std::string WithDefaultSuffix(const std::string& path, const FileDialogRequest& request);

DialogService& Dialogs();
void SetDialogService(std::shared_ptr<DialogService> s);  // nullptr: the automatic choice

// Shortcuts of the framework's names.
std::optional<FolderItem> GetOpenFolderItem(const std::vector<FileType>& types, const std::string& title = "");
std::optional<FolderItem> GetSaveFolderItem(const std::vector<FileType>& types, const std::string& suggestedName,
                                            const std::string& title = "");
// `actionCaption` and `cancelCaption` name the two buttons ("" the
// platform's own).
std::optional<FolderItem> SelectFolder(const std::string& prompt = "", const FolderItem& initial = FolderItem(),
                                       const std::string& actionCaption = "", const std::string& cancelCaption = "");
// True and the colour in `color` when the user chose one.
bool SelectColor(Color& color, const std::string& prompt);
std::unique_ptr<PrintJob> OpenPrinterDialog(const PrinterSetup* setup = nullptr);

}  // namespace fw
