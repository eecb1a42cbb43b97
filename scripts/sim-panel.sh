# Sourced by run-calibrator, run-analysis and run-utility: opens the virtual
# hardware's control panel beside the program when a person is at a real
# display (not under Qt's offscreen platform), unless the script was given
# --no-panel. The panel shares the program's virtual world (the same
# TAVREL_SIMULATION and XDG_RUNTIME_DIR) and is closed when the script ends
# (it runs as one of the script's programs, scripts/programs.sh).
#
#   sim_panel_wanted "$@"   # true unless --no-panel is among the arguments
#   sim_panel_start         # after TAVREL_SIMULATION is set: builds the panel
#                           # (release preset) and opens it

. scripts/programs.sh

sim_panel_wanted() {
  local arg
  for arg in "$@"; do
    case "$arg" in
      --no-panel) return 1 ;;
      *) echo "${0##*/}: unknown option $arg (--no-panel leaves the virtual hardware's panel closed)" >&2; exit 2 ;;
    esac
  done
  return 0
}

sim_panel_start() {
  [ "${QT_QPA_PLATFORM:-}" = offscreen ] && return 0
  [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || return 0
  local panel=build/release/bin/tavrel-sim-panel
  programs_build cmake --build --preset release -j "$(nproc)" --target tavrel-sim-panel
  if [ ! -x "$panel" ]; then
    echo "${0##*/}: $panel was not built; running without the panel" >&2
    return 0
  fi
  programs_start "$panel"
}
