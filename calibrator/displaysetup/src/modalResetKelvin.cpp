#include "displaysetup/modalResetKelvin.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace S = TavrelUI::Strings;

modalResetKelvin::modalResetKelvin()
    : QuestionContent(S::DisplaySetup::ResetKelvinModal::Header(), S::DisplaySetup::ResetKelvinModal::Subheader(),
                      S::Common::OKText(), S::Common::CancelText()) {}
