#include "wizardpages/INF_SoftProofStart.h"

#include "PageTitle.h"

INF_SoftProofStart::INF_SoftProofStart() { AddPageTitle(*this, "Start soft proofing"); }
