#include "wizardpages/INF_Introduction.h"

#include "PageTitle.h"

INF_Introduction::INF_Introduction() { AddPageTitle(*this, "Introduction"); }
