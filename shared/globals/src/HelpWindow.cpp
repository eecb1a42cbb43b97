#include "fw/exceptions.h"
#include "globals/HelpPages.h"

void UniHelpEngine::Run(const fw::FolderItem&) {
  throw fw::UnsupportedOperationException("the help viewer needs the framework's windows");
}
