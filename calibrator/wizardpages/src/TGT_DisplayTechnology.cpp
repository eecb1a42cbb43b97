#include "wizardpages/TGT_DisplayTechnology.h"

#include "PageTitle.h"

TGT_DisplayTechnology::TGT_DisplayTechnology() { AddPageTitle(*this, "Display technology"); }
