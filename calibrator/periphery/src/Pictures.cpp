#include "periphery/Pictures.h"

#include "dialogs/ShellPictures.h"
#include "fw/files.h"

// Each accessor its own slot, the resource of its own name.
#define TAVREL_PICTURE(name)               \
  fw::Picture name() {                     \
    static fw::Picture slot;               \
    return KeptPicture(slot, #name);       \
  }

TAVREL_PICTURE(TavrelXDevice)
TAVREL_PICTURE(Tavrel5Device)
TAVREL_PICTURE(TavrelXOutline)
TAVREL_PICTURE(TavrelXOutlineWithArrows)
TAVREL_PICTURE(image_calibration_placesensor)
TAVREL_PICTURE(CRT_Small)
TAVREL_PICTURE(LCD_Small)
TAVREL_PICTURE(Laptop_Small)
TAVREL_PICTURE(Projector_Small)
TAVREL_PICTURE(CRT_Background)
TAVREL_PICTURE(LCD_Background)
TAVREL_PICTURE(Laptop_Background)
TAVREL_PICTURE(Projector_Background)
TAVREL_PICTURE(CRT_Controls)
TAVREL_PICTURE(LCD_Controls)
TAVREL_PICTURE(Laptop_Controls)
TAVREL_PICTURE(Projector_Controls)
TAVREL_PICTURE(BarOption_Brightness)
TAVREL_PICTURE(BarOption_Contrast)
TAVREL_PICTURE(BarOption_KelvinPresets)
TAVREL_PICTURE(BarOption_KelvinSlider)
TAVREL_PICTURE(BarOption_RGBSliders)
TAVREL_PICTURE(KelvinPresets)
TAVREL_PICTURE(KelvinSliders)
TAVREL_PICTURE(DisplayCtls_Small)
TAVREL_PICTURE(Lighting_Small)
TAVREL_PICTURE(Plugin_Small)
TAVREL_PICTURE(Warmup_Small)
TAVREL_PICTURE(Lighting)
TAVREL_PICTURE(Backdrop_WorkflowDisplay)
TAVREL_PICTURE(Backdrop_WorkflowExpert)
TAVREL_PICTURE(Backdrop_WorkflowCorvasync)
TAVREL_PICTURE(Backdrop_WorkflowWizard)
TAVREL_PICTURE(SoftProofWorkflow)
TAVREL_PICTURE(HomePrinter)
TAVREL_PICTURE(RetailPrinter)
TAVREL_PICTURE(Tablet)
TAVREL_PICTURE(image_Clock)
TAVREL_PICTURE(BarRed)
TAVREL_PICTURE(BarGreen)
TAVREL_PICTURE(BarBlue)
TAVREL_PICTURE(Red_Primary)
TAVREL_PICTURE(Green_Primary)
TAVREL_PICTURE(Blue_Primary)
TAVREL_PICTURE(CIE_Chart)
TAVREL_PICTURE(IDB_LuminanceTarget_Black)
TAVREL_PICTURE(TGT_Vorpin_Pos)
TAVREL_PICTURE(TGT_Vorpin_Neg)
TAVREL_PICTURE(Checkmark)
TAVREL_PICTURE(HandCursor)
TAVREL_PICTURE(HandClosedCursor)
TAVREL_PICTURE(MagnifierPlusCursor)
TAVREL_PICTURE(MagnifierMinusCursor)
TAVREL_PICTURE(QuestionButton24)
TAVREL_PICTURE(rotate)
TAVREL_PICTURE(image_save)
TAVREL_PICTURE(image_overview_print)
TAVREL_PICTURE(image_view_fullscreen)
TAVREL_PICTURE(image_view_open)
TAVREL_PICTURE(image_calibration_cancel)
TAVREL_PICTURE(BookBlue)
TAVREL_PICTURE(BookBlueOpen)
TAVREL_PICTURE(DocWhite)
TAVREL_PICTURE(Grabber)
TAVREL_PICTURE(NavBack)
TAVREL_PICTURE(NavBackCR)
TAVREL_PICTURE(NavFind)
TAVREL_PICTURE(NavHistory)
TAVREL_PICTURE(NavHistoryCR)
TAVREL_PICTURE(NavHome)
TAVREL_PICTURE(NavIndex)
TAVREL_PICTURE(NavLstColl)
TAVREL_PICTURE(NavLstDown)
TAVREL_PICTURE(NavLstExp)
TAVREL_PICTURE(NavLstUp)
TAVREL_PICTURE(NavNext)
TAVREL_PICTURE(NavNextCR)
TAVREL_PICTURE(NavPrint)
TAVREL_PICTURE(NavSearch)
TAVREL_PICTURE(NavTsLarge)
TAVREL_PICTURE(NavTsSmall)

#undef TAVREL_PICTURE

bool EndReading() {
  static bool loaded = false;
  static bool present = false;
  if (loaded) return present;
  loaded = true;
  const fw::FolderItem resources = fw::GetSpecialFolder(fw::SpecialFolder::Resources);
  if (!resources.IsValid()) return present;
  const fw::FolderItem sound = resources.Child("Sounds").Child("EndReading.wav");
  present = sound.Exists() && !sound.IsFolder();
  return present;
}
