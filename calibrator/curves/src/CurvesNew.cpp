#include "curves/CurvesNew.h"

#include "texts/Vask3_10_Strings.h"

CurvesNew::CurvesNew() {
  SetTitle(Vask3_10_Strings::IDS_CurvesNew());
  SetWidth(kWidth);
  SetHeight(kHeight);
}
