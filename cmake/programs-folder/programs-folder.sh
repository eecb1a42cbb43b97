#!/bin/sh
# The folder of the built programs holds programs only: a test that writes
# there (a preference file, display records, a results folder) has used the
# fallback beside the program instead of a world of its own.
#   programs-folder.sh clear <folder>  removes what an earlier run left there
#   programs-folder.sh check <folder>  names what this run left there; fails
set -u
mode=$1
folder=$2
found=$(find "$folder" -mindepth 1 -maxdepth 1 ! \( -type f -perm -u+x \) -print | sort)
[ -z "$found" ] && exit 0
if [ "$mode" = clear ]; then
  printf 'removed what an earlier run left beside the programs:\n%s\n' "$found"
  printf '%s\n' "$found" | while IFS= read -r item; do rm -rf -- "$item"; done
  exit 0
fi
printf 'written beside the programs in %s (removed now):\n%s\n' "$folder" "$found"
printf '%s\n' "$found" | while IFS= read -r item; do rm -rf -- "$item"; done
exit 1
