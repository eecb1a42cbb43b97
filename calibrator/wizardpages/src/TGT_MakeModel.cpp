#include "wizardpages/TGT_MakeModel.h"

#include "PageTitle.h"

TGT_MakeModel::TGT_MakeModel() { AddPageTitle(*this, "Display make and model"); }
