# Sourced by run-utility: the notification helper's start beside the tray
# utility. The utility ends a running helper and starts its own (on a real
# desktop; under the offscreen platform, or when the description scripts
# the dialogs, its start is only written to the transcript). So that this
# start never races the utility's, the utility is started only once the
# helper started here has taken its lock and its running mark (or has
# ended): the utility then finds it running, ends it and waits for it
# before its own copy starts.
#
#   helper_lock_dir           the folder of the helper's lock files, as the
#                             programs choose it ($XDG_RUNTIME_DIR when it is
#                             a folder of this user's, else /tmp/tavrel-<uid>)
#   helper_start CMD ARGS...  starts the helper (programs_start) and returns
#                             once it runs or has ended

. scripts/programs.sh

helper_lock_dir() {
  local dir="/tmp/tavrel-$(id -u)"
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ "${XDG_RUNTIME_DIR#/}" != "$XDG_RUNTIME_DIR" ] &&
     [ -d "$XDG_RUNTIME_DIR" ] && [ -O "$XDG_RUNTIME_DIR" ]; then
    dir="$XDG_RUNTIME_DIR"
  fi
  printf '%s\n' "$dir"
}

helper_start() {
  programs_start "$@"
  local pid=$program_pid
  local mark
  mark="$(helper_lock_dir)/TavrelEngage.running.lock"
  # The mark is free while the helper has not yet taken it (a look takes it
  # for an instant, which the helper allows for).
  while kill -0 "$pid" 2>/dev/null && flock -n "$mark" true 2>/dev/null; do
    sleep 0.02
  done
  program_pid=$pid
}
