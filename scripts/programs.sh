# Sourced by the scripts that start more than one program (a program with
# the virtual hardware's panel beside it, the tray utility with its helper).
# Each program runs in a session of its own, so neither Ctrl-C in the
# terminal nor the terminal's closing reaches it behind the script's back:
# the script takes SIGINT, SIGHUP and SIGTERM and passes the first one on as
# a single SIGTERM to the main program, which then quits in order. When the main
# program has ended, or the script ends for another reason, every other
# program is asked once to end and waited for. The script takes these
# signals from the first program it starts on.
#
#   programs_start CMD ARGS...   starts a program; its process id in $program_pid
#   programs_end_also PID [CHECK]  a process the script did not start (the
#                                utility's own helper) that ends with the
#                                others; CHECK PID (a command; the utility's
#                                helper is checked to hold its lock still)
#                                must be true right before it is asked and
#                                while it is waited for, so that a pid
#                                another program has taken over meanwhile is
#                                left alone
#   programs_run CMD ARGS...     starts the main program and waits for its
#                                end, also across signals; its exit status in
#                                $program_status
#   programs_build CMD ARGS...   runs a build step (a command and all it
#                                starts) in a process group of its own and
#                                answers its status; a signal meanwhile ends
#                                the whole step, waits until nothing of it is
#                                left, and ends the script with the signal's
#                                status (130 SIGINT, 129 SIGHUP, 143 SIGTERM)

programs_pids=()
programs_extra=()
programs_extra_checks=()
programs_main=
programs_main_starting=0
programs_signals=0
programs_trapped=0
programs_building=
program_pid=
program_status=0

programs_trap() {
  [ "$programs_trapped" = 0 ] || return 0
  trap 'programs_on_signal 130' INT
  trap 'programs_on_signal 129' HUP
  trap 'programs_on_signal 143' TERM
  trap programs_end EXIT
  programs_trapped=1
}

programs_start() {
  programs_trap
  setsid "$@" &
  program_pid=$!
  programs_pids+=("$program_pid")
}

programs_end_also() {
  programs_extra+=("$1")
  programs_extra_checks+=("${2:-programs_running}")
}

programs_running() {
  kill -0 "$1" 2>/dev/null
}

programs_on_signal() {
  programs_signals=$((programs_signals + 1))
  # Only the first: the closing of a terminal can bring SIGHUP twice (from
  # the kernel and from the shell that ran the script), and a second signal
  # would end the program at once.
  [ "$programs_signals" = 1 ] || return 0
  if [ -n "$programs_building" ]; then
    programs_build_end
    exit "$1"
  elif [ -n "$programs_main" ]; then
    kill -TERM "$programs_main" 2>/dev/null || true
  elif [ "$programs_main_starting" = 1 ]; then
    # The main program is being started and its id is not known here yet:
    # programs_run passes the signal on once it is. Ending the script now
    # would end the main program from programs_end, after its orderly quit,
    # with the signal's status instead of the program's.
    :
  else
    # No main program yet: the script ends as the signal would end it, and
    # its exit ends the others.
    exit "$1"
  fi
}

# Asks every program once (those already ended are passed over) and waits
# for them; the ones it did not start are asked only while their check holds,
# and looked at until they are gone or it no longer holds, for at most half a
# minute.
programs_end() {
  local pid i asked=" $programs_main "
  for pid in "${programs_pids[@]}"; do
    case "$asked" in *" $pid "*) continue ;; esac
    asked+="$pid "
    kill -TERM "$pid" 2>/dev/null || true
  done
  for i in "${!programs_extra[@]}"; do
    pid=${programs_extra[$i]}
    case "$asked" in *" $pid "*) continue ;; esac
    asked+="$pid "
    "${programs_extra_checks[$i]}" "$pid" && kill -TERM "$pid" 2>/dev/null || true
  done
  for pid in "${programs_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  local tries
  for i in "${!programs_extra[@]}"; do
    pid=${programs_extra[$i]}
    for ((tries = 0; tries < 300; tries++)); do
      kill -0 "$pid" 2>/dev/null && "${programs_extra_checks[$i]}" "$pid" || break
      sleep 0.1
    done
  done
  programs_pids=()
  programs_extra=()
  programs_extra_checks=()
}

programs_run() {
  programs_main_starting=1
  programs_start "$@"
  programs_main=$program_pid
  # A signal that came while the main program was being started.
  [ "$programs_signals" = 0 ] || kill -TERM "$programs_main" 2>/dev/null || true
  local seen
  while :; do
    seen=$programs_signals
    program_status=0
    wait "$programs_main" || program_status=$?
    # A signal the trap took interrupts the wait, not the program: wait
    # again (bash keeps the status of a program that ended meanwhile).
    [ "$program_status" -gt 128 ] && [ "$seen" != "$programs_signals" ] || break
  done
}

programs_build() {
  programs_trap
  local status=0
  setsid "$@" &
  programs_building=$!
  # A signal the trap took interrupts the wait; the trap ends the script.
  wait "$programs_building" || status=$?
  programs_building=
  return "$status"
}

# Ends the build step's process group (the build tool passes the signal on
# to the jobs it started in groups of their own and waits for them) and
# waits until none of the group is left: for half a minute, then it is
# killed.
programs_build_end() {
  local group=$programs_building tries
  programs_building=
  kill -TERM -- "-$group" 2>/dev/null || true
  for ((tries = 0; tries < 300; tries++)); do
    kill -0 -- "-$group" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$group" 2>/dev/null || true
}
