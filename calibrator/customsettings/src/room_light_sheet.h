// What the room-light measurement sheet and the light-meter sheet share: the
// results page (level, description, the recommended target and the choice
// between keeping the settings and accepting the recommendation), writing an
// accepted recommendation into gGamma, telling the utility, and the test of
// whether a sheet is still up.
#pragma once

#include <cstdint>
#include <optional>

#include "toolkit/containers.h"
#include "toolkit/labels.h"
#include "toolkit/option_box.h"

namespace customsettings {

// Makes the name of one row of the recommended target, a member of the set
// "rowHeader" (index 2 brightness, 1 white point) of the sheet's own class.
using RowHeaderMaker = TavrelUI::OmbrixLabelName& (*)(TavrelUI::OmbrixContainer& page, int64_t index, int left,
                                                       int top, int width, int height);
template <class RowHeader>
TavrelUI::OmbrixLabelName& AddRowHeader(TavrelUI::OmbrixContainer& page, int64_t index, int left, int top, int width,
                                        int height) {
  return page.Add<RowHeader>("rowHeader", left, top, width, height, index);
}

struct ResultsPageGeometry {
  int width = 0;
  int rowNameLeft = 0, rowValueLeft = 0;
  int optionLeft = 0, optionWidth = 0;
};

struct ResultsPage {
  TavrelUI::OmbrixContainer* canvasValues = nullptr;
  TavrelUI::OmbrixLabelContent* valueLevel = nullptr;
  TavrelUI::OmbrixLabelContent* valueDescription = nullptr;
  TavrelUI::OmbrixLabelName* labelTarget = nullptr;
  // Index 2 the brightness row, index 1 the white-point row (0 unused).
  TavrelUI::OmbrixLabelName* rowHeaders[3] = {nullptr, nullptr, nullptr};
  TavrelUI::OmbrixLabelValue* valueBrightness = nullptr;
  TavrelUI::OmbrixLabelValue* valueWhitePoint = nullptr;
  TavrelUI::OmbrixOptionBox* optionDiscard = nullptr;
  TavrelUI::OmbrixOptionBox* optionAccept = nullptr;
};

// The page, 420 points high at `top`, hidden and placed at `left` (right of
// the sheet); "Accept recommended settings" is selected.
ResultsPage AddResultsPage(TavrelUI::OmbrixModalContainer& content, int left, int top,
                           const ResultsPageGeometry& geometry, RowHeaderMaker addRowHeader);

// The page switch without animation: the entry page hidden, the results page
// moved to the left edge and shown.
void ShowResultsPage(fw::Control& entryPage, fw::Control& resultsPage);

// Writes an accepted recommendation into gGamma: the white point when given,
// measured luminance with the recommended white, no black, no target file
// luminances, the untitled target's name; then the target has changed and
// the open windows that show the target are redrawn.
void AcceptRecommendation(std::optional<int64_t> whitePoint, int64_t whiteLevel);

// Unless the current display is a projector, the shell hands its room light
// to the menu-bar utility (nothing without a shell).
void TellUtilityUnlessProjector();

// The content is still up in its sheet: not closed, its window not closed,
// and not sliding out.
bool StillShown(const TavrelUI::OmbrixModalContainer& content);

// The kind of display the calibration library reports for a projector.
constexpr int64_t kProjector = 2;

}  // namespace customsettings
