#!/usr/bin/env bash
# What a run script of scripts/ builds before its programs start: the
# targets its build line (run through programs_build or not) names, and the
# commands ninja would run for them in
# this build tree from scratch. The programs built must be exactly the ones
# named (no test, tool, benchmark or fuzzer), and each library named must be
# built with them.
#   run_script_builds_test.sh SOURCE_DIR BINARY_DIR NINJA SCRIPT PROGRAMS LIBRARIES
# PROGRAMS and LIBRARIES are lists separated by spaces, relative to the build
# tree (bin/TavrelX2, lib/tavrel/libLumtra.so).
set -euo pipefail
source_dir=$1 binary_dir=$2 ninja=$3 script=$4
read -ra want_programs <<<"$5"
read -ra want_libraries <<<"$6"

line=$(grep -E '^[[:space:]]*(programs_build[[:space:]]+)?cmake --build ' "$source_dir/scripts/$script")
read -ra words <<<"$line"
targets=()
for ((i = 0; i + 1 < ${#words[@]}; i++)); do
  [[ ${words[i]} == --target ]] || continue
  for ((j = i + 1; j < ${#words[@]}; j++)); do
    [[ ${words[j]} == -* ]] && break
    targets+=("${words[j]}")
  done
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "$script builds every target: $line" >&2
  exit 1
fi

# What the link commands write, below bin/ and lib/.
outputs=$("$ninja" -C "$binary_dir" -t commands "${targets[@]}" | grep -oE ' -o (bin|lib)/[^ ]+' |
  sed 's/^ -o //' | sort -u)
programs=$(grep '^bin/' <<<"$outputs" || true)
expected=$(printf '%s\n' "${want_programs[@]}" | sort -u)
status=0
if [[ $programs != "$expected" ]]; then
  echo "$script builds the programs:" $programs "instead of:" $expected >&2
  status=1
fi
for library in "${want_libraries[@]}"; do
  if ! grep -qx "$library" <<<"$outputs"; then
    echo "not built by $script: $library" >&2
    status=1
  fi
done
exit $status
