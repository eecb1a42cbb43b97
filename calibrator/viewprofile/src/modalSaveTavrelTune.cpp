#include "viewprofile/modalSaveTavrelTune.h"

#include "mainwindow/TavrelUI_Strings.h"

namespace S = TavrelUI::Strings;

modalSaveTavrelTune::modalSaveTavrelTune()
    : QuestionContent(S::ViewProfile::TavrelTuneModal::Header(), S::ViewProfile::TavrelTuneModal::Content(),
                      S::Common::YesText(), S::Common::NoText()) {}
