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
#   helper_holders            the pids, one a line, of this user's running
#                             helpers (program TavrelEngage) that hold the
#                             "TavrelEngage" lock of helper_lock_dir: the
#                             helper of this world, never one of another
#                             session's or test run's, which hold theirs in
#                             folders of their own
#   helper_holds PID          true while PID is such a helper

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

# The lock file is compared by identity (device and inode), not by the text
# of a descriptor's link, and the descriptor must hold a lock on it (the
# kernel's "lock:" lines in its fdinfo): a process that has the file open
# without holding it, or holds a file of the same name elsewhere, is none.
helper_lock_id() {
  stat -L -c '%d:%i' "$1" 2>/dev/null
}

helper_holds_through() {
  local pid=$1 fd=$2 lock_id=$3 exe line
  [ -O "/proc/$pid" ] || return 1
  exe="$(readlink "/proc/$pid/exe" 2>/dev/null)" || return 1
  exe="${exe% (deleted)}"
  [ "${exe##*/}" = TavrelEngage ] || return 1
  [ "$(helper_lock_id "/proc/$pid/fd/$fd")" = "$lock_id" ] || return 1
  while read -r line; do
    case "$line" in lock:*) return 0 ;; esac
  done <"/proc/$pid/fdinfo/$fd" 2>/dev/null
  return 1
}

helper_holders() {
  local lock_id fd pid seen=" "
  lock_id="$(helper_lock_id "$(helper_lock_dir)/TavrelEngage.lock")" || return 0
  # One find through every process's open files (not a command per file:
  # on a busy desktop that took many seconds); -samefile compares identity.
  while read -r fd; do
    pid="${fd#/proc/}"
    pid="${pid%%/*}"
    case "$seen" in *" $pid "*) continue ;; esac
    if helper_holds_through "$pid" "${fd##*/}" "$lock_id"; then
      seen+="$pid "
      printf '%s\n' "$pid"
    fi
  done < <(find -L /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 -samefile "$(helper_lock_dir)/TavrelEngage.lock" 2>/dev/null || true)
}

helper_holds() {
  local lock_id fd
  lock_id="$(helper_lock_id "$(helper_lock_dir)/TavrelEngage.lock")" || return 1
  for fd in "/proc/$1/fd/"*; do
    helper_holds_through "$1" "${fd##*/}" "$lock_id" && return 0
  done
  return 1
}
