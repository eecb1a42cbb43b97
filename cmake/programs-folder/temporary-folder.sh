#!/bin/sh
# The tests' temporary folder (TMPDIR of every test) holds nothing once the
# run is over: a test removes what it writes there, also when it fails.
#   temporary-folder.sh clear <folder>  empties it of an earlier run's leftovers (made when missing)
#   temporary-folder.sh check <folder>  names what this run left there; fails when anything is
# What the check names stays until the next clear, for a look.
set -u
mode=$1
folder=$2
if [ "$mode" = clear ]; then
  mkdir -p -- "$folder" || exit 1
  found=$(find "$folder" -mindepth 1 -maxdepth 1 -print | sort)
  [ -z "$found" ] && exit 0
  printf 'removed what an earlier run left in the temporary folder:\n%s\n' "$found"
  printf '%s\n' "$found" | while IFS= read -r item; do rm -rf -- "$item"; done
  exit 0
fi
[ -d "$folder" ] || exit 0
found=$(find "$folder" -mindepth 1 -maxdepth 1 -print | sort)
[ -z "$found" ] && exit 0
printf 'left in the temporary folder %s by the tests:\n%s\n' "$folder" "$found"
exit 1
