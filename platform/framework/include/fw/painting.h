// Whether a paint handler runs now.
#pragma once

namespace fw {

// True while a paint handler runs. A modal wait begun there (a message box,
// an alert, a dialog) would paint its windows inside that paint: such a
// caller defers it with CallLater until the paint has returned.
bool Painting();

}  // namespace fw
