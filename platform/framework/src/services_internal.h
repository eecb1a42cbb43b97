#pragma once

#include <memory>

#include "fw/services.h"

namespace fw::detail {
std::shared_ptr<MessageBoxService> MakeRealMessageBoxService();
std::shared_ptr<SoundService> MakeRealSoundService();
std::shared_ptr<WorkspaceService> MakeRealWorkspaceService();
std::shared_ptr<InputStateService> MakeRealInputStateService();
std::shared_ptr<DialogService> MakeRealDialogService();    // dialogs_real.cpp
std::shared_ptr<CursorService> MakeRealCursorService();    // cursor.cpp
}  // namespace fw::detail
