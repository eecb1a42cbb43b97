#pragma once

#include <memory>

#include "fw/services.h"

namespace fw::detail {
std::shared_ptr<MessageBoxService> MakeRealMessageBoxService();
std::shared_ptr<SoundService> MakeRealSoundService();
std::shared_ptr<WorkspaceService> MakeRealWorkspaceService();
std::shared_ptr<InputStateService> MakeRealInputStateService();
}  // namespace fw::detail
