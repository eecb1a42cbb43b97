/*
 * Fills the alert's whole window with the classic background at every paint.
 */
#include "dialogs/AlertBase.h"

#include "globals/ClassicLook.h"

void AlertBase::Event_Paint(fw::Graphics& g, const std::vector<fw::Rect>&) { PaintClassicBackground(*this, g); }
