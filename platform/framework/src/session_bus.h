// The session bus the toolkit, and the children the programs start, are
// left with as a program starts (session_bus.cpp).
#pragma once

namespace fw::detail {

// Looks at the session bus the environment names, within the links' bound,
// before the toolkit is made. When none is named, or the one named keeps
// the connect or the greeting waiting past the bound, the environment is left naming an address no bus can
// have ("disabled:"): the toolkit then starts without a session bus, and
// neither it nor a child launches a bus of its own.
void SettleSessionBus();

}  // namespace fw::detail
