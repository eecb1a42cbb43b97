// text-dump: prints every text constant's key and English default, one a
// line, in module and declaration order (CR, LF and non-ASCII escaped): the
// shared modules, then the main application's own module TavrelUI.Strings,
// then the utility's own modules UtilityStrings and UtilityStringsCHANGED.

#include <array>
#include <iostream>

#include "mainwindow/TavrelUI_Strings.h"
#include "texts/texts.h"
#include "utility/UtilityStrings.h"
#include "utility/UtilityStringsCHANGED.h"

int main() {
    const std::array<const texts::Module*, 3> own{&texts::local::TavrelUI_Strings(), &texts::local::UtilityStrings(),
                                                  &texts::local::UtilityStringsCHANGED()};
    texts::Dump(std::cout, own);
    std::cout.flush();
    return std::cout ? 0 : 1;
}
