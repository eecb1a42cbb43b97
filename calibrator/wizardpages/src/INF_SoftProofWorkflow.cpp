#include "wizardpages/INF_SoftProofWorkflow.h"

#include "PageTitle.h"

INF_SoftProofWorkflow::INF_SoftProofWorkflow() { AddPageTitle(*this, "Calibrate or soft proof"); }
