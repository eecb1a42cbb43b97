#!/bin/sh
# Who runs the suite. scripts/run-tests, run as root, runs the release
# suite once more as an ordinary user, with TAVREL_TEST_ORDINARY_USER set
# for that run alone: then the run is not root's and holds no capability in
# any set, or this test fails, and with it that run (which also fails when
# this test did not pass in it).
#   ordinary-user.sh
set -u
uid=$(id -u)
# The sets of this shell, the tests' parent, as the kernel tells them.
sets=$(grep -E '^Cap(Inh|Prm|Eff|Amb):' /proc/$$/status | tr '\t\n' '  ')
echo "the suite runs as $(id -un) (uid $uid), capabilities: $sets"
[ -n "${TAVREL_TEST_ORDINARY_USER:-}" ] || exit 0
status=0
if [ "$uid" -eq 0 ] || [ "$(id -g)" -eq 0 ]; then
  echo "asked to run as an ordinary user, but runs as root's user or group" >&2
  status=1
fi
# Any set with a bit in it.
if printf '%s\n' "$sets" | tr ' ' '\n' | grep -q '^0*[1-9a-f][0-9a-f]*$'; then
  echo "asked to run as an ordinary user, but holds capabilities: $sets" >&2
  status=1
fi
exit "$status"
