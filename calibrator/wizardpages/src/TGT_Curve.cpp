#include "wizardpages/TGT_Curve.h"

#include "PageTitle.h"

TGT_Curve::TGT_Curve() { AddPageTitle(*this, "Tone curve"); }
