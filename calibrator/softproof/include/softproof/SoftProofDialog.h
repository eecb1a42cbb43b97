// The soft-proof window: an image list on the left, the proof canvas on the
// right, the tool column between them and the proofing options below. This
// holds the window's shape: its state, its 62 controls built from one table
// in a fixed order (27 of them parked below the content as holders of
// values), the smaller, standard and larger layouts chosen from the screens
// present, the initial fit of an image to the canvas, the in-screen tests,
// the end of a window move and the zoom label; its opening, default content,
// finishing and closing; the display it belongs to and that display's
// profile; and the full-screen proof it opens.
//
// Handler calls are recorded in fHandlerCalls, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classiccontrols/ZivoToolButton.h"
#include "dialogs/BetterLookingButton.h"
#include "dialogs/HackWindow.h"
#include "dialogs/WindowMovedTimer.h"
#include "fw/canvas.h"
#include "fw/color.h"
#include "fw/controls.h"
#include "fw/files.h"
#include "image/png_decoder.h"
#include "fw/picture.h"
#include "image/jpeg_decoder.h"
#include "image/large_picture.h"
#include "proofcore/ColourTransforms.h"
#include "proofcore/ProofTimers.h"
#include "proofviews/FullScreenProof.h"
#include "proofviews/MagnifierCanvas.h"
#include "proofviews/SoftProofCanvas.h"
#include "proofviews/SoftProofItemRecord.h"
#include "proofviews/SoftProofListbox.h"
#include "proofviews/SoftProofWindowServices.h"
#include "softproof/ImportProgress.h"

namespace softproof {
class AddChecks;
}

class SoftProofDialog : public HackWindow,
                        public SoftProofWindowServices,
                        public WindowMovedTimer::Receiver,
                        public proofcore::SkippedFilesWarner,
                        public softproof::ImportProgress,
                        public FullScreenProofOwner,
                        public LoupeOwner {
 public:
  // --- the controls table ------------------------------------------------------------
  enum class Kind {
    Label, Canvas, ProofCanvas, ListBox, Loupe, ToolButton, KeyTimer, Rectangle, PushButton,
    BetterButton, PopupMenu, CheckBox, TextField, BevelButton, ProgressBar
  };
  enum class TextColor { None, White, FullNameWhite, NearWhite, Black };
  using Getter = std::string (*)(std::string_view language);
  // One control: its class, name, design place and size, visibility, font
  // size (0 the system's default), label colour, alignment ('l', 'c', 'r')
  // and wrapping, text or caption, pop-up rows (CR-separated) and selected
  // row, check state (-1 for none), tool tip, and the events the window
  // handles (each goes to the handler <name>_<event>).
  struct ControlRow {
    Kind kind;
    const char* className;
    const char* name;
    int left, top, width, height;
    bool visible;
    double fontSize;
    TextColor color;
    char align;
    bool wrap;
    Getter text;
    Getter rows;
    int selected;
    int check;
    Getter tooltip;
    std::vector<const char*> events;
  };
  static const std::vector<ControlRow>& ControlTable();

  static constexpr int kDesignWidth = 1238, kDesignHeight = 750;
  static constexpr int kLargerWidthGrowth = 173, kLargerHeightGrowth = 130, kSmallerHeightLoss = 58;

  SoftProofDialog();
  // The window of the soft-proof command: the application's services are
  // there before the opening runs, which fills the pop-ups from them.
  struct Host;
  explicit SoftProofDialog(Host host);
  ~SoftProofDialog() override;

  // --- opening, default content, finishing ---------------------------------------------
  // The opening runs in the framework's opening (Open); these follow it.
  // Starts the key watcher and loads the default content; with none the
  // user is told so and the list stays empty.
  void DoInitialLoad();
  // The default content into the list, its first row shown; True when the
  // stored location exists (even when it held no image).
  bool DoLoadFromDefaultPath();
  // The Close button: empties the list, stops the key watcher, releases the
  // image and its decoders and hides the window (ending its modal run).
  void DoFinished();
  void CloseButton_Action() { DoFinished(); }
  // The settings dialog, modally; it applies a confirmed change itself.
  void AdvancedSettingsButton_Action();
  // Opens HelpAddress in the user's browser.
  void HelpButton_Action();
  // The help site's scheme and host (those of the built help address) with
  // "/learnabouttavrel24-device-preview".
  static std::string HelpAddress();
  // The device pop-up is filled a second time on macOS 11 or later; the
  // system this runs on counts as such.
  static constexpr bool kIsBigSurOrLater = true;
  static constexpr const char* kVMFileName = "SoftProof VM";
  // The preferences folder of the crop file.
  static fw::FolderItem PreferencesFolder();

  // --- the display under the window ---------------------------------------------------
  // Decides the window's display (True at the opening, False after a move),
  // centres the window when a move left it straddling onto another display,
  // keeps it below the display's menu-bar allowance and adopts the
  // display's profile when it was asked or the display changed.
  void DoFindMyScreen(bool opening);
  // Centred on the full bounds of display d, truncated toward zero.
  void DoCenterOnScreen(int64_t d);
  // The window's frame top kept 1 point below display d's allowance (full
  // height minus available height).
  void DoExtraTestFixForMenuBar(int64_t d);

  // --- sizing and screen fit -----------------------------------------------------------
  // False when there is no screen (the outputs unchanged); else minH the
  // smallest available height of all screens and minW the smallest
  // available width of the screens at least 1000 high (9999 when none).
  bool DoTestScreenSizes(int64_t& minH, int64_t& minW) const;
  // The layout choice of the opening: smaller below 800, larger from
  // 1000 × 1400 on every screen, else standard.
  void DoChooseLayout();
  void DoResizeForSmallerHeight();
  void DoResizeForLargerHeight();
  // Best fit of an image of w × h pixels in the canvas and the crop set to
  // it; with restore, the saved crop read back and its file deleted. A size
  // of 0 or less is a failed header read: refused (False), the canvas
  // keeps its design shape and the state its values.
  bool DoSetupInitialScaling(int64_t w, int64_t h, bool restore);
  bool InScreenCompletely(int64_t i) const;
  bool InScreenToLeftPartial(int64_t& i) const;
  bool InScreenToRightPartial(int64_t& i) const;
  void DoWindowsWindowMovedMouseUp() override;
  // ScaleFactorLabel shows 100 × s as "###.0" and "%"; z is not used.
  void UpdateScaleFactor(double s, double z) override;

  // --- what the window asks of the application -----------------------------------------
  struct Host {
    // The folder of the large-image backing file "SoftProof VM"
    // (App.fVMFolder); unset: the preferences folder.
    fw::FolderItem vmFolder;
    // The application's default soft-proof content (App.fSoftProofFolderItem),
    // which the settings dialog's reset returns to; unset: none.
    fw::FolderItem defaultContent;
    // A modal alert with an OK button only (App.DoAlert); nothing when unset.
    std::function<void(const std::string& message)> alert;
    // The profiles folder of a folder domain (App.DoGetSystemProfilesFolder:
    // -32766 system, -32765 local, -32763 user); invalid items when unset.
    std::function<fw::FolderItem(int64_t domain)> systemProfilesFolder;
    // The folder of the working-space files (App.fWorkingSpacesFolder).
    fw::FolderItem workingSpacesFolder;
    // Lets pending events run for that many ticks (App.AllowEventsFor);
    // unset: the pending events run once.
    std::function<void(int64_t ticks)> allowEventsFor;
  };
  Host fHost;

  // --- profile pop-ups -----------------------------------------------------------------
  // Rebuilds the device pop-up from the installed profiles of the three
  // domains (system, local, user) through the type, domain, creator and
  // name filters, reselects the last device by name (else row 0), sets the
  // tooltip and the proofing controls' enabled state.
  void DoFillProfilesPopup();
  void ProfilesPopup_Change();
  void TypeFilterPopup_Change();
  void DomainFilterPopup_Change();
  void CreatorFilterPopup_Change();
  void NameFilterField_TextChange();
  // The five working-space files in fHost.workingSpacesFolder.
  void DoColorSettings();
  // Fills the working-space pop-up once: the four files present, then sRGB
  // (the built-in profile when its file is missing); selects the last row
  // whose name contains fDefaultWorkingSpaceName, else the sRGB row.
  void DoFillWorkingSpacePopup();
  void WorkingSpacePopup_Change();
  // The current profile file of the display under the window; invalid when
  // the display has none.
  fw::FolderItem DoGetDisplayProfileFolderItem() const;

  // --- proof rendering -----------------------------------------------------------------
  // The display rendering (working space → [device → device] → display) and
  // the proof rendering (a soft-proofing transform through the device).
  // Without a source nothing happens; without the profiles a rendering needs
  // the result is the untransformed copy. `elapsed` receives 1/60-second ticks.
  void DoMakePictureUsingDisplayProfile(const fw::Picture& source, const std::string& embeddedProfile,
                                        fw::Picture& result, int64_t& elapsed, bool inPlace, bool unused,
                                        const proofcore::ProfileRef& displayProfile,
                                        const proofcore::ProfileRef& deviceProfile);
  void DoMakePictureUsingProofingTransform(const fw::Picture& source, const std::string& embeddedProfile,
                                           fw::Picture& result, int64_t& elapsed, bool inPlace, bool unused,
                                           const proofcore::ProfileRef& displayProfile,
                                           const proofcore::ProfileRef& deviceProfile);
  // Perceptual input → output; nil when either is nil or not RGB.
  proofcore::TransformRef DoMakeTransform(const proofcore::ProfileRef& input,
                                          const proofcore::ProfileRef& output) const;
  // The conversion from the selected image's embedded profile into the
  // working space, as the selection refresh prepares it: both caches marked
  // dirty; a conversion only for an RGB embedded profile that opens and is
  // not named as the working space, and only while WorkingSpaceConversionBox
  // is checked.
  void DoPrepareConversionTransform();
  void DoRefreshPreview();
  // Rendering intents of the two intent pop-ups' rows (0 2 1 3).
  static uint32_t IntentOfRow(int row, uint32_t none);

  // --- profile tests, title and preview ------------------------------------------------
  // The eleven flags: input, display, tablet, printer, device link,
  // abstract, colour space, named colour, maker's profile, maker's with
  // video-card gamma and "MV03", video-card gamma.
  static void DoTestProfile(const proofcore::Profile& profile, bool& input, bool& display, bool& tablet,
                            bool& printer, bool& deviceLink, bool& abstract, bool& colourSpace, bool& namedColour,
                            bool& makers, bool& makersWithMV03, bool& videoCardGamma);
  // The name a profile is shown by: the first of its file name's six "-"
  // parts, else its description, else (a description that gives no name)
  // its file's name without the extension; "" for nil.
  static std::string GetNameFromDesc(const proofcore::ProfileRef& profile);
  bool IsDisplayProfile() const;
  bool IsPrinterProfile() const;
  void DoUpdateTitle();
  // A title the window keeps with its texts, localised under its own key;
  // nothing shows it: the window's title is the soft-proof title.
  static std::string kTitleDevicePreview(std::string_view language = {});
  void DoUpdatePreview();
  void DoUpdateSoftProofAndPreview();
  fw::Picture PictureToDraw() const;
  std::shared_ptr<image::LargePicture> PictureToDrawMBS() const override;
  bool HasSelection() const;

  // --- the image list ----------------------------------------------------------------
  // Whether the soft proofer takes a file (by its extension, and for JPEG
  // and TIFF by its header), with its type and, for a refused file,
  // whether it was refused as CMYK or as Lab.
  static bool UseThisFile(const fw::FolderItem& file, bool& isTIFF, bool& isJPEG, bool& isPNG, bool& isHEIC,
                          bool& isRAW, bool& isCMYK, bool& isLab);
  // The pixel size from the file's header, read by the file's type (and,
  // for a JPEG, its colour model); false when the header cannot be read.
  static bool ReadImageHeader(const fw::FolderItem& file, int64_t& width, int64_t& height, int64_t& jpegModel);
  // Whether the header gives the image a size: what the selection needs
  // before it reads the pixels.
  static bool HeaderGivesSize(const fw::FolderItem& file);
  // Puts one file's details into the line under the list: its path
  // (shortened in its middle when the line's few lines cannot hold it), the
  // size read (when `read`) and its megabytes.
  void ShowHoverText(const fw::FolderItem& file, bool read, int64_t width, int64_t height);
  // A file's name or path as the window shows it, on one line: each control
  // character (line breaks, tabs, C0 and C1 codes, the line and paragraph
  // separators), each bidirectional formatting character and each byte that
  // is no UTF-8 shows as U+FFFD (utf8::OneLine).
  static std::string OneLineName(const std::string& name);
  void AddFileToRecordArray(const fw::FolderItem& file);
  // A file, or a folder: with fIncludeSubfolders its whole tree depth first
  // (each folder entered once, links that lead back included), else its
  // direct entries.
  void AddFolderItem(const fw::FolderItem& item);
  void AddFolderToRecordArray(const fw::FolderItem& folder);
  void DoFilterFileList(const std::string& selectName);
  // The add of a drop or dialog: with the wait cursor, the items (the empty
  // ones passed over) into the list, the rows rebuilt, and the last image
  // selected when the add took one, else the row selected before. The new
  // images that cannot be opened are told in one message. False, and
  // nothing done, when no item was given.
  bool AddItemsToList(const std::vector<fw::FolderItem>& items);
  // Adds the dropped files and folders as AddItemsToList; the skipped
  // images are told 400 ms later.
  void DoDragAndDrop(const std::vector<fw::FolderItem>& items) override;
  // The magnifier governs the canvas while chosen and the space bar does not
  // lend the hand; the hand while chosen or lent.
  bool IsMagnifierTool() const override { return fIsMagnifierTool && !fTempSwitchToHand; }
  bool isHandTool() const override { return fIsHandTool || fTempSwitchToHand; }
  bool IsMagnifySmall() const { return fMagnifyMode == 1; }

  // --- the canvas's paint ---------------------------------------------------------------
  // The base through the proofing transform when paper simulation and the
  // preview are on and a device is chosen, else through the display profile.
  void RenderPreview(const fw::Picture& base, fw::Picture& result) override;
  void PreviewAlert(const std::string& message) override { Alert(message); }
  bool PreviewOwnerVisible() const override { return Visible(); }
  fw::Color PreviewBackground() const override { return BackgroundColor().Light(); }

  // --- proofing options ----------------------------------------------------------------
  void IntentPopup_Change();
  void ProofingIntentPopup_Change();
  void BlackPointBox_Action();
  void GamutWarningBox_Action();
  void PreviewBox_Action();
  // A press on the caption label of a check box ("<Name>Label" beside
  // "<Name>Box") toggles the box; True when the label has a box.
  bool CaptionLabel_MouseDown(const std::string& labelName);
  void SimulatePaperColorBox_Action();
  void SimulateBlackInkBox_Action();
  bool BlackPointLabel_MouseDown(int x, int y);
  bool SimulatePaperColorLabel_MouseDown(int x, int y);
  bool SimulateBlackInkLabel_MouseDown(int x, int y);
  bool PreviewLabel_MouseDown(int x, int y);
  bool GamutWarningLabel_MouseDown(int x, int y);
  bool WorkingSpaceConversionLabel_MouseDown(int x, int y);
  bool WarnConversionLabel_MouseDown(int x, int y);
  bool WarnAssignLabel_MouseDown(int x, int y);

  // --- tools, keys and wheel -----------------------------------------------------------
  // The window's pointer for the magnifier's direction, and the direction.
  void SetMagnifyCursor(bool larger);
  // Makes the pressed tool button's tool the chosen one; the key watcher
  // runs only while the magnifier is chosen.
  void UpdateToolCluster(fw::BevelButton& button);
  void MagnifierButton_Action();
  void HandButton_Action();
  void SampleSizePopup_Change();
  void PresetPopup_Change();
  void ShowMagnifier(bool) override {}
  void ShiftTimer_KeyDown();
  void ShiftTimer_KeyUp();
  void ShiftTimer_KeyTempHandToolDown();
  void ShiftTimer_KeyTempHandToolUp();
  // The full-screen proof of the shown image, modally; with no image shown
  // it beeps.
  void DoFullScreen();
  void FullScreenB_Action();
  void ResetCropButton_Action();
  // What the full-screen view reads and has rendered.
  const SoftProofView& FullScreenView() const override { return *this; }
  std::shared_ptr<image::LargePicture> FullScreenPicture() const override { return PictureToDrawMBS(); }
  bool FullScreenPreviewChecked() const override;
  bool FullScreenSimulatePaperChecked() const override;
  bool FullScreenHasDeviceProfile() const override { return static_cast<bool>(fSoftProofProfile); }
  std::string FullScreenDisplayProfileName() const override;
  std::vector<uint8_t> FullScreenDisplayProfileData() const override;
  std::string FullScreenEmbeddedProfile() const override { return fEmbeddedProfile; }
  proofcore::ProfileRef FullScreenDisplayProfile() const override { return fDisplayProfile; }
  // The window's pixels are in its display's profile.
  proofcore::ProfileRef FullScreenDisplayProfileColorSpace() const override { return fDisplayProfile; }
  void FullScreenRender(fw::Picture& picture, Rendering rendering, const std::string& embeddedProfile,
                        const proofcore::ProfileRef& displayProfile) override;
  int FullScreenOwnerLeft() const override { return Left(); }
  int FullScreenOwnerTop() const override { return Top(); }
  void FullScreenAlert(const std::string& message) override { Alert(message); }
  // What a loupe hooked to the window reads.
  SoftProofCanvas* LoupeProofCanvas() const override { return OurSoftProofCanvas(); }
  fw::Label* LoupeAverageText() const override { return AverageText(); }
  int64_t LoupeSampleSizeIndex() const override { return fSampleSizeIndex; }
  // Whether a window point lies on the canvas, its right and bottom edges
  // included.
  bool InCanvas(int x, int y) const;
  // The three add dialogs: image files and folders, image files, a folder.
  void DoPromptAddListContent();
  void DoPromptAddListFiles();
  void DoPromptAddListFolder();
  void SourceButton_Action();
  void SourceButtonFiles_Action();
  void SourceButtonFolder_Action();
  void ClearButton_Action();
  // The drop area's opening and its drops.
  void EmptyRect_Open();
  void EmptyRect_DropObject(const std::vector<fw::FolderItem>& items);
  void ResetSkippedFiles();
  void WarnAllSkippedFiles() override;
  void WarnUnsupportedImages(int64_t count, const std::string& format);
  void DoSelectLastImage();
  void DoSetFileListDisplay(int64_t count);
  std::string GetNumImagesText() const;
  void ShowNumImages();
  void ShowImageControls(bool show);
  void ShowFullscreenButton(bool show);
  // Drops the shown image: the picture freed, the image controls hidden,
  // no row selected, the canvas blacked out, pending events run for 5 ticks.
  void DeSelect();
  void DoClear();
  void DoClearFileListDisplay();
  void DoClearMouseListTracking();

  // --- selection refresh and navigation ------------------------------------------------
  // Loads the image of the selected row (or of fLastIndex when none is
  // selected): its size from the header, the pixels through the importer of
  // its type, its embedded profile's conversion; with `restore` the saved
  // crop comes back. A row outside the list, a missing file or an image
  // that does not open is told with "Error: couldn't open the selected
  // image." (unless the importer told its own error) and leaves no image.
  // Asked while a refresh runs (another row chosen during its decode), it
  // ends that refresh's decode at once and loads the row selected then once
  // the first refresh has returned: the row chosen last is the one shown.
  void RefreshUIFromSelection(bool restore);
  // Ends the decode under way, if one is (its decoder killed and reaped at
  // once); nothing of it reaches the window.
  void EndDecodeUnderWay();
  // One refresh of the selected row, as RefreshUIFromSelection describes.
  void RefreshOnce(bool restore);
  void SelectNextItem();
  void SelectPreviousItem();
  bool HasImageFolderItems() const { return !fAllRecordArray.empty(); }
  void UpdateImageName();
  // The list's handlers: the change loads a row other than the one loaded
  // last; the opening names the column; rows alternate white and #F3F6FA;
  // the hover shows the file under the pointer in FullName.
  void FileListBox_Change();
  void FileListBox_Open();
  bool FileListBox_CellBackgroundPaint(fw::Graphics& g, int row, int column);
  void FileListBox_MouseMove(int x, int y);
  void FileListBox_MouseEnter();
  void FileListBox_MouseExit();
  std::shared_ptr<image::JpegDecoder> fJPEGImporter;
  std::shared_ptr<image::PngDecoder> fPNGReader;

  // --- loading progress (the importers drive it) ---------------------------------------
  // The canvas hidden or shown again while a large image loads.
  void SetPreviewVisibility(bool visible, bool repaint) override;
  // The bar at 0 of `maximum`; a positive `step` becomes the redraw step.
  void ProgressSetMax(int64_t maximum, int64_t step, int64_t cancelStep) override;
  // The bar and "Loading: " in place of the image name.
  void ProgressShow() override;
  // True when this call took the bar to its maximum.
  bool ProgressIncrementBy(int64_t n) override;
  void ProgressHide() override;

  // --- the crop file -------------------------------------------------------------------
  bool IsCropped() const { return fSZoomScale != 1.0; }
  // "imagecrop.dat" in the preferences folder: 48 bytes, little-endian,
  // written to a temporary file and renamed over the old one.
  void DoSaveImageCrop();
  static constexpr const char* kImageCropFileName = "imagecrop.dat";

  // --- the end of a move and the crop file -------------------------------------------
  // After a completed move: the display decided again, the title and the
  // proof refreshed.
  void DoMovedEvent();
  // The saved crop into the view state when the file is exactly what this
  // window writes for the image shown; otherwise nothing changes.
  void DoLoadImageCrop();
  void DoFreeImageCrop();
  // Completed moves handled, and display profiles adopted.
  int64_t fMovedEvents = 0, fDisplayProfileAdoptions = 0;
  // Handler calls, "<control>_<event>", in order, until the handlers are built.
  std::vector<std::string> fHandlerCalls;
  // The table's names in the order the controls were made.
  std::vector<std::string> fCreationOrder;

  // --- control accessors ---------------------------------------------------------------
#define SOFTPROOF_ACCESSOR(Type, Name) \
  Type* Name() const { return Find<Type>(#Name); }
  SOFTPROOF_ACCESSOR(fw::Label, PromptText)
  SOFTPROOF_ACCESSOR(fw::Canvas, IconCanvas)
  SOFTPROOF_ACCESSOR(BetterLookingButton, SourceButton)
  SOFTPROOF_ACCESSOR(SoftProofCanvas, OurSoftProofCanvas)
  SOFTPROOF_ACCESSOR(SoftProofListbox, FileListBox)
  SOFTPROOF_ACCESSOR(fw::Label, ImageName)
  SOFTPROOF_ACCESSOR(fw::Label, ListLabel)
  SOFTPROOF_ACCESSOR(MagnifierCanvas, CursorCanvas)
  SOFTPROOF_ACCESSOR(ZivoToolButton, MagnifierButton)
  SOFTPROOF_ACCESSOR(ZivoToolButton, HandButton)
  proofcore::ShiftKeyTimer* ShiftTimer() const { return shiftTimer_.get(); }
  SOFTPROOF_ACCESSOR(fw::Rectangle, EmptyRect)
  SOFTPROOF_ACCESSOR(fw::PushButton, ResetCropButton)
  SOFTPROOF_ACCESSOR(fw::Label, FullName)
  SOFTPROOF_ACCESSOR(BetterLookingButton, ClearButton)
  SOFTPROOF_ACCESSOR(fw::Label, AverageText)
  SOFTPROOF_ACCESSOR(fw::Label, SampleSizeText)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, SampleSizePopup)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, ProfilesPopup)
  SOFTPROOF_ACCESSOR(fw::Label, ProfilesLabel)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, IntentPopup)
  SOFTPROOF_ACCESSOR(fw::Label, IntentLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, BlackPointBox)
  SOFTPROOF_ACCESSOR(fw::Label, BlackPointLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, SimulatePaperColorBox)
  SOFTPROOF_ACCESSOR(fw::Label, SimulatePaperColorLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, SimulateBlackInkBox)
  SOFTPROOF_ACCESSOR(fw::Label, SimulateBlackInkLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, PreviewBox)
  SOFTPROOF_ACCESSOR(fw::Label, PreviewLabel)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, TypeFilterPopup)
  SOFTPROOF_ACCESSOR(fw::TextField, NameFilterField)
  SOFTPROOF_ACCESSOR(fw::Label, NameFilterLabel)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, DomainFilterPopup)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, CreatorFilterPopup)
  SOFTPROOF_ACCESSOR(fw::Label, GamutWarningLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, GamutWarningBox)
  SOFTPROOF_ACCESSOR(fw::Label, WorkingSpaceLabel)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, WorkingSpacePopup)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, ProofingIntentPopup)
  SOFTPROOF_ACCESSOR(fw::Label, ProofingIntentLabel)
  SOFTPROOF_ACCESSOR(fw::Label, WorkingSpaceConversionLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, WorkingSpaceConversionBox)
  SOFTPROOF_ACCESSOR(fw::CheckBox, WarnConversionBox)
  SOFTPROOF_ACCESSOR(fw::Label, WarnConversionLabel)
  SOFTPROOF_ACCESSOR(fw::CheckBox, WarnAssignBox)
  SOFTPROOF_ACCESSOR(fw::Label, WarnAssignLabel)
  SOFTPROOF_ACCESSOR(BetterLookingButton, AdvancedSettingsButton)
  SOFTPROOF_ACCESSOR(fw::Label, CreatorFilterLabel)
  SOFTPROOF_ACCESSOR(fw::Label, DomainFilterLabel)
  SOFTPROOF_ACCESSOR(fw::Label, TypeFilterLabel)
  SOFTPROOF_ACCESSOR(BetterLookingButton, SourceButtonFolder)
  SOFTPROOF_ACCESSOR(BetterLookingButton, SourceButtonFiles)
  SOFTPROOF_ACCESSOR(fw::Label, ScaleFactorLabel)
  SOFTPROOF_ACCESSOR(fw::Label, ScalingLabel)
  SOFTPROOF_ACCESSOR(fw::Label, PresetsLabel)
  SOFTPROOF_ACCESSOR(fw::PopupMenu, PresetPopup)
  SOFTPROOF_ACCESSOR(BetterLookingButton, CloseButton)
  SOFTPROOF_ACCESSOR(fw::BevelButton, FullScreenB)
  SOFTPROOF_ACCESSOR(fw::ProgressBar, ProgressBar1)
  SOFTPROOF_ACCESSOR(fw::Label, ProgressLabel)
  SOFTPROOF_ACCESSOR(fw::PushButton, HelpButton)
#undef SOFTPROOF_ACCESSOR

  // --- state ---------------------------------------------------------------------------
  // Image list
  std::vector<std::shared_ptr<SoftProofItemRecord>> fAllRecordArray, fListRecordArray;
  int64_t fNumCMYKSkipped = 0, fNumLabSkipped = 0;
  // While an add selects its last image: the names of the new images that
  // cannot be opened, told together by the add instead of one by one.
  std::vector<std::string>* fUnopenedOfAdd = nullptr;
  // While an add walks its files: the checks of the files it lists.
  softproof::AddChecks* fAddChecks = nullptr;
  // The importer's own message about that last image, when it gave one.
  std::string fImporterMessageOfAdd;
  bool fIncludeSubfolders = false;
  std::string fDefaultContentPath;
  int64_t fLastIndex = 0, fLastMouseListIndex = 0, fLastMouseListX = 0, fLastMouseListY = 0;
  std::unique_ptr<proofcore::WindowRefreshTimer> fDragAndDropRefreshTimer;
  // Selected image
  fw::FolderItem fOriginalImageFolderItem;
  std::shared_ptr<image::LargePicture> fOriginalImageMBS;
  fw::FolderItem fOriginalImageVMFile;
  // Set when the window closes or finishes: the import under way, if one
  // is, ends its decoder at once.
  std::shared_ptr<bool> fStopImports = std::make_shared<bool>(false);
  // The import of the refresh under way (nullptr when none runs), and the
  // refresh asked for while it ran, with its restore-crop flag.
  std::shared_ptr<softproof::DecodeUnderWay> fDecodeUnderWay;
  bool fRefreshAgain = false, fRefreshAgainRestore = false;
  // The size read of the row under the pointer while it runs.
  std::shared_ptr<softproof::DecodeUnderWay> fHoverRead;
  std::string fEmbeddedProfile;
  bool fIsJPEG = false, fIsPNG = false, fIsTIFF = false, fIsCoreImage = false;
  std::string fImageName, fImageDim;
  int64_t fImageWidth = 0, fImageHeight = 0;
  double fImageRatio = 0.0, fLastImageRatio = 0.0;
  bool fIsBlackingOutPreviews = false, fRefreshingUI = false, fIsSaving = false;
  // View of the image on the canvas
  // (the crop, its bounds, the best-fit crop and the zoom: SoftProofView)
  // Colour management
  std::shared_ptr<proofcore::Profile> fRGBWorkingSpace;
  std::vector<std::shared_ptr<proofcore::Profile>> fRGBWorkingSpaces;
  std::string fDefaultWorkingSpaceName;
  fw::FolderItem fSRGBFolderItem, fAdobeRGBFolderItem, fAppleRGBFolderItem, fColorMatchRGBFolderItem,
      fProPhotoRGBFolderItem;
  std::shared_ptr<proofcore::Profile> fSRGBProfile, fAdobeRGBProfile, fAppleRGBProfile, fColorMatchRGBProfile,
      fProPhotoRGBProfile, fSoftProofProfile;
  std::vector<fw::FolderItem> fProfileFolderItems;
  std::string fLastSelectedProfileName;
  std::shared_ptr<proofcore::Transform> fTransformSoftproof, fTransformNormal, fTransformConversion;
  bool fTransformSoftproofDirty = false, fTransformNormalDirty = false;
  bool fIgnoreConversionTransform = false, fApplyDisplayProfileToPreviews24 = false;
  fw::Color fGamutWarningColor;
  // The profiles the cached display transform was made from: a change of
  // any of them rebuilds it.
  proofcore::ProfileRef fTransformNormalWorkingSpace, fTransformNormalDevice, fTransformNormalDisplay;
  // Set once "Not being given a display profile!" was shown; cleared when a
  // display profile is used again, so the alert comes once per change.
  bool fNoDisplayProfileAlerted = false;
  // Display under the window
  int64_t fMyScreen = 0;
  std::shared_ptr<proofcore::Profile> fDisplayProfile;
  fw::FolderItem fDisplayProfileFolderItem, fLastDisplayProfileFolderItem;
  int64_t fLastScreenLeft = 0, fLastScreenWidth = 0, fLastScreenTop = 0, fLastScreenHeight = 0;
  bool fShowDisplayProfileName = false;
  std::unique_ptr<WindowMovedTimer> fWindowMovedTimer;
  std::shared_ptr<ProofFullScreenWindowV2> fFullScreenWindow;
  // Tools
  bool fIsMagnifierTool = false, fIsHandTool = false, fTempSwitchToHand = false, fAllowShiftTimers = false;
  int64_t fSampleSizeIndex = 0;  // fMagnifyMode: SoftProofView
  // Loading progress
  int64_t fProgressMax = 0, fProgressIncr = 0, fProgressWell = 0, fProgressBarUpdates = 0, fCancelIncr = 0,
          fCancelWell = 0;

 protected:
  void Open() override;
  void Activate() override;
  void Event_Closing() override;
  void Event_Moved() override;
  void Event_ScaleFactorChanged() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_MouseMove(int x, int y) override;
  bool Event_MouseWheel(int x, int y, int dx, int dy) override;

 private:
  void Layout();
  void CreateControls();
  void BindHandlers(fw::Control* control, const ControlRow& row);
  void Handle(const std::string& handler);
  bool HandleMouseDown(const std::string& handler, int x, int y);
  // Through the host; one raised while a paint runs (the canvas renders the
  // preview in its paint) waits until the paint has returned.
  void Alert(const std::string& message) const;
  void SetProofingControlsEnabled(const std::vector<fw::Control*>& controls, bool enabled);
  // The canvas takes its new frame as the one it returns to; the drop area
  // of an empty list follows it.
  void ReshapeCanvas();
  void AlignEmptyRect();

  std::unique_ptr<proofcore::ShiftKeyTimer> shiftTimer_;
};
