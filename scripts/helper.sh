# Sourced by run-utility: the notification helper's start beside the tray
# utility. The utility ends a running helper and starts its own (on a real
# desktop; under the offscreen platform, or when the description scripts
# the dialogs, its start is only written to the transcript). So that this
# start never races the utility's, the utility is started only once the
# helper started here has taken its lock and its running mark (or has
# ended): the utility then finds it running, ends it and waits for it
# before its own copy starts.
#
#   helper_locks              the helper's own look at its lock files
#                             (tavrel-helper-locks, built with the helper):
#                             the runtime folder is chosen as every program
#                             chooses it, and a lock file in the way is told
#                             as the helper tells it, in one line
#   helper_start CMD ARGS...  starts the helper (programs_start) and returns
#                             once it runs or has ended; a lock file in the
#                             way ends the script with status 1 and ends
#                             what it started
#   helper_end_holders        ends, with the script's other programs, this
#                             user's running helpers (program TavrelEngage)
#                             that hold the "TavrelEngage" lock of the
#                             helper's lock folder: the helper of this world,
#                             never one of another session's or test run's,
#                             which hold theirs in folders of their own; a
#                             lock file in the way ends the script as above
#   helper_holds PID          true while PID is such a helper
#
# No look opens a lock file: what lies there could be a FIFO, whose open
# waits for a writer.

. scripts/programs.sh

helper_locks="${helper_locks:-build/release/bin/tavrel-helper-locks}"

helper_start() {
  "$helper_locks" check || exit 1
  programs_start "$@"
  local pid=$program_pid status=1
  # The mark is free while the helper has not yet taken it.
  while kill -0 "$pid" 2>/dev/null; do
    status=0
    "$helper_locks" running || status=$?
    [ "$status" = 1 ] || break
    sleep 0.02
  done
  [ "$status" != 2 ] || exit 1
  program_pid=$pid
}

# The lock file is compared by identity (device and inode), not by the text
# of a descriptor's link, and the descriptor must hold a lock on it (the
# kernel's "lock:" lines in its fdinfo): a process that has the file open
# without holding it, or holds a file of the same name elsewhere, is none.
# The lock file itself is looked at without following anything (the check
# before has found a regular file there); a descriptor's link is followed
# by stat, which opens nothing.
helper_lock_id() {
  local folder
  folder="$("$helper_locks" folder)" || return 1
  stat -c '%d:%i' "$folder/TavrelEngage.lock" 2>/dev/null
}

helper_holds_through() {
  local pid=$1 fd=$2 lock_id=$3 exe line
  [ -O "/proc/$pid" ] || return 1
  exe="$(readlink "/proc/$pid/exe" 2>/dev/null)" || return 1
  exe="${exe% (deleted)}"
  [ "${exe##*/}" = TavrelEngage ] || return 1
  [ "$(stat -L -c '%d:%i' "/proc/$pid/fd/$fd" 2>/dev/null)" = "$lock_id" ] || return 1
  while read -r line; do
    case "$line" in lock:*) return 0 ;; esac
  done <"/proc/$pid/fdinfo/$fd" 2>/dev/null
  return 1
}

helper_holders() {
  local lock_id id fd pid seen=" "
  lock_id="$(helper_lock_id)" || return 0
  # One find through every process's open files (not a command per file:
  # on a busy desktop that took many seconds), each with the identity of
  # what it leads to.
  while read -r id fd; do
    [ "$id" = "$lock_id" ] || continue
    pid="${fd#/proc/}"
    pid="${pid%%/*}"
    case "$seen" in *" $pid "*) continue ;; esac
    if helper_holds_through "$pid" "${fd##*/}" "$lock_id"; then
      seen+="$pid "
      printf '%s\n' "$pid"
    fi
  done < <(find -L /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 -printf '%D:%i %p\n' 2>/dev/null || true)
}

helper_end_holders() {
  "$helper_locks" check || exit 1
  local pid
  while read -r pid; do
    programs_end_also "$pid" helper_holds
  done < <(helper_holders)
}

helper_holds() {
  local lock_id fd
  lock_id="$(helper_lock_id)" || return 1
  for fd in "/proc/$1/fd/"*; do
    helper_holds_through "$1" "${fd##*/}" "$lock_id" && return 0
  done
  return 1
}
