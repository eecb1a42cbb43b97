#!/bin/sh
# programs-folder.sh on a folder of its own: a program the linker is still
# writing (named in the list, not yet executable) stays and is not named; a
# leftover file and folder are named and removed, by both modes.
#   programs-folder-test.sh <programs-folder.sh>
set -eu
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*" >&2; exit 1; }
printf 'linking\ndone\n' >"$dir/names"
for mode in check clear; do
  mkdir -p "$dir/bin/results"
  : >"$dir/bin/linking" && chmod 644 "$dir/bin/linking"
  : >"$dir/bin/done" && chmod 755 "$dir/bin/done"
  : >"$dir/bin/Preferences.xml"
  status=0
  out=$(sh "$script" "$mode" "$dir/bin" "$dir/names") || status=$?
  [ "$mode" = check ] && [ "$status" -ne 1 ] && fail "check ended with $status: $out"
  [ "$mode" = clear ] && [ "$status" -ne 0 ] && fail "clear ended with $status: $out"
  case $out in *"$dir/bin/Preferences.xml"*"$dir/bin/results"*) ;; *) fail "$mode did not name the leftovers: $out" ;; esac
  case $out in *linking* | *"/done"*) fail "$mode named a program: $out" ;; esac
  [ -f "$dir/bin/linking" ] && [ -f "$dir/bin/done" ] || fail "$mode removed a program"
  [ ! -e "$dir/bin/Preferences.xml" ] && [ ! -e "$dir/bin/results" ] || fail "$mode left a leftover"
done
# Without leftovers, the check passes.
sh "$script" check "$dir/bin" "$dir/names" || fail "check failed on programs alone"
