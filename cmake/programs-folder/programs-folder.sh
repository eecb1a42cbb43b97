#!/bin/sh
# The folder of the built programs holds programs only: a test that writes
# there (a preference file, display records, a results folder) has used the
# fallback beside the program instead of a world of its own.
#   programs-folder.sh clear <folder> <names>  removes what an earlier run left there
#   programs-folder.sh check <folder> <names>  names what this run left there; fails
# A program is an executable file, or a file named in <names> (the build's
# programs, one a line): the linker writes a program in place and makes it
# executable only when done, so a build beside the tests has one that is not
# executable yet, which is neither left over nor to be removed.
set -u
mode=$1
folder=$2
names=${3:-/dev/null}
found=$(find "$folder" -mindepth 1 -maxdepth 1 ! \( -type f -perm -u+x \) -print | sort |
  while IFS= read -r item; do
    [ -f "$item" ] && [ ! -L "$item" ] && grep -qxF -- "${item##*/}" "$names" 2>/dev/null && continue
    printf '%s\n' "$item"
  done)
[ -z "$found" ] && exit 0
if [ "$mode" = clear ]; then
  printf 'removed what an earlier run left beside the programs:\n%s\n' "$found"
  printf '%s\n' "$found" | while IFS= read -r item; do rm -rf -- "$item"; done
  exit 0
fi
printf 'written beside the programs in %s (removed now):\n%s\n' "$folder" "$found"
printf '%s\n' "$found" | while IFS= read -r item; do rm -rf -- "$item"; done
exit 1
