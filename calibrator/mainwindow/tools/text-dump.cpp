// text-dump: prints every text constant's key and English default, one a
// line, in module and declaration order (CR, LF and non-ASCII escaped): the
// shared modules, then the main application's own module TavrelUI.Strings,
// then the utility's own modules UtilityStrings and UtilityStringsCHANGED,
// then the display-analysis application's own modules.

#include <array>
#include <iostream>

#include "analysis_texts/pxr_App.h"
#include "analysis_texts/pxr_CONSTs.h"
#include "analysis_texts/pxr_PXR_Strings1.h"
#include "analysis_texts/pxr_PXR_StringsCHANGED.h"
#include "analysis_texts/pxr_globals.h"
#include "analysis_texts/pxr_wndMain.h"
#include "mainwindow/TavrelUI_Strings.h"
#include "texts/texts.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

int main() {
    const std::array<const texts::Module*, 9> own{
        &texts::local::TavrelUI_Strings(),      &texts::local::UtilityStrings(),
        &texts::local::UtilityStringsCHANGED(), &texts::local::pxr_PXR_Strings1(),
        &texts::local::pxr_PXR_StringsCHANGED(), &texts::local::pxr_App(),
        &texts::local::pxr_globals(),            &texts::local::pxr_CONSTs(),
        &texts::local::pxr_wndMain()};
    texts::Dump(std::cout, own);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
