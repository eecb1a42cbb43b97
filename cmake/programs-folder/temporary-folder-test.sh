#!/bin/sh
# temporary-folder.sh on a folder of its own: the check names a leftover file
# and folder and fails, and leaves them; the clear removes them; on an empty
# or missing folder the check passes.
#   temporary-folder-test.sh <temporary-folder.sh>
set -eu
script=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "$*" >&2; exit 1; }
sh "$script" check "$dir/tmp" || fail "check failed on a missing folder"
sh "$script" clear "$dir/tmp" && [ -d "$dir/tmp" ] || fail "clear did not make the folder"
sh "$script" check "$dir/tmp" || fail "check failed on an empty folder"
mkdir "$dir/tmp/world" && : >"$dir/tmp/world/a" && : >"$dir/tmp/dump-1.txt"
status=0
out=$(sh "$script" check "$dir/tmp") || status=$?
[ "$status" -eq 1 ] || fail "check ended with $status: $out"
case $out in *"$dir/tmp/dump-1.txt"*"$dir/tmp/world"*) ;; *) fail "check did not name the leftovers: $out" ;; esac
[ -e "$dir/tmp/dump-1.txt" ] && [ -e "$dir/tmp/world/a" ] || fail "check removed a leftover"
sh "$script" clear "$dir/tmp" >/dev/null
[ -z "$(ls -A "$dir/tmp")" ] || fail "clear left a leftover"
