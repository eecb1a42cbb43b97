// The title a page in least form shows at its top left.
#pragma once

#include <string>

#include "wizardframe/WizardSheet.h"

void AddPageTitle(WizardPage& page, const std::string& title);
