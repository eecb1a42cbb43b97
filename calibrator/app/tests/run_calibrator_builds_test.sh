#!/usr/bin/env bash
# What scripts/run-calibrator builds before the application opens: the
# targets its build line names, and the commands ninja would run for them in
# this build tree from scratch. The application must be the only program
# among them (no test, tool, benchmark or fuzzer), and both plugin libraries
# it loads must be built with it.
#   run_calibrator_builds_test.sh SOURCE_DIR BINARY_DIR NINJA
set -euo pipefail
source_dir=$1 binary_dir=$2 ninja=$3

line=$(grep -E '^[[:space:]]*cmake --build ' "$source_dir/scripts/run-calibrator")
read -ra words <<<"$line"
targets=()
for ((i = 0; i + 1 < ${#words[@]}; i++)); do
  [[ ${words[i]} == --target ]] && targets+=("${words[i + 1]}")
done
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "run-calibrator builds every target: $line" >&2
  exit 1
fi

# What the link commands write, below bin/ and lib/.
outputs=$("$ninja" -C "$binary_dir" -t commands "${targets[@]}" | grep -oE ' -o (bin|lib)/[^ ]+' |
  sed 's/^ -o //' | sort -u)
programs=$(grep '^bin/' <<<"$outputs" || true)
status=0
if [[ $programs != bin/TavrelX2 ]]; then
  echo "programs built besides the application:" $programs >&2
  status=1
fi
for library in lib/tavrel/libLumtra.so lib/tavrel/libVomerix.so; do
  if ! grep -qx "$library" <<<"$outputs"; then
    echo "not built for the application: $library" >&2
    status=1
  fi
done
exit $status
