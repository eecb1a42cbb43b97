#!/usr/bin/env python3
"""How the run scripts that start more than one program (scripts/programs.sh)
pass the end of a session on: a script laid out as scripts/run-utility is
(a helper beside the main program, which starts a helper of its own in a
session of its own) runs stand-in programs that quit in order on their
first SIGTERM, SIGHUP or SIGINT and end at once on a second one, as the
suite's programs do. Ctrl-C in the terminal (SIGINT to the script's whole
process group), the terminal closing (SIGHUP to the group, or to the script
alone), SIGTERM to the script and SIGTERM to the main program itself: every
program ends in order, none gets a second signal, and the script ends with
status 0 after them. A second SIGHUP to the script (a closed terminal
brings one from the kernel and one from the shell) is not passed on. A
signal during the script's build step (a stand-in build that runs a job of
its own) ends the build and all it started, and the script with the
signal's status. A lock file of the helper's in the way (a FIFO, a folder
or a link at TavrelEngage.lock or TavrelEngage.running.lock, before the
start or once the programs run) ends a script laid out as run-utility at
once with status 1 and the helper's one line naming it, and nothing it
started runs on.

  run_script_signals_test.py SOURCE_DIR LOCKS_TOOL
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

# A stand-in program: NAME FOLDER [spawn]. It writes its process id to
# NAME.pid once its handlers are in place, and what it did to the log.
PROGRAM = r'''
import fcntl, os, signal, subprocess, sys, time
name, folder = sys.argv[1], sys.argv[2]
if name == "helper" and os.environ.get("HOLD_MARK"):
    # As the helper: its lock and its running mark, held while it runs.
    held = []
    for lock in ("TavrelEngage.lock", "TavrelEngage.running.lock"):
        fd = os.open(os.path.join(os.environ["XDG_RUNTIME_DIR"], lock), os.O_RDWR | os.O_CREAT | os.O_NOFOLLOW, 0o600)
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        held.append(fd)
got = []
def log(text):
    with open(os.path.join(folder, "log"), "a") as f:
        f.write(f"{name}: {text}\n")
def on_signal(number, frame):
    got.append(number)
    if len(got) == 1:
        log("signalled")
    else:
        log("ended at once")
        os._exit(128 + number)
for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(number, on_signal)
if len(sys.argv) > 3:
    # As the utility starts its helper: in a session of its own.
    subprocess.Popen([sys.executable, sys.argv[0], "extra", folder], start_new_session=True)
with open(os.path.join(folder, name + ".pid.new"), "w") as f:
    f.write(str(os.getpid()))
os.rename(os.path.join(folder, name + ".pid.new"), os.path.join(folder, name + ".pid"))
while not got:
    time.sleep(0.02)
# The exit steps take a while: a second signal in them ends the program.
time.sleep(0.5)
log("ended in order")
sys.exit(0)
'''

# The script, as scripts/run-utility runs its programs.
SCRIPT = r'''set -euo pipefail
cd "$SOURCE_DIR"
. scripts/programs.sh
programs_start "$PYTHON" "$FOLDER/program.py" helper "$FOLDER"
programs_run "$PYTHON" "$FOLDER/program.py" main "$FOLDER" spawn
programs_end_also "$(cat "$FOLDER/extra.pid")"
exit "$program_status"
'''

# A stand-in build step: FOLDER. It starts a job (as the build tool starts
# a compiler) and writes both process ids once they run; it ends only when
# it is ended.
BUILD = r'''
import os, subprocess, sys, time
folder = sys.argv[1]
job = subprocess.Popen([sys.executable, "-c", "import time\nwhile True: time.sleep(1)"])
with open(os.path.join(folder, "build.pids.new"), "w") as f:
    f.write(f"{os.getpid()} {job.pid}")
os.rename(os.path.join(folder, "build.pids.new"), os.path.join(folder, "build.pids"))
while True:
    time.sleep(1)
'''

# The script's build step, as scripts/run-utility runs it before its
# programs.
BUILD_SCRIPT = r'''set -euo pipefail
cd "$SOURCE_DIR"
. scripts/programs.sh
programs_build "$PYTHON" "$FOLDER/build.py" "$FOLDER"
programs_run "$PYTHON" "$FOLDER/program.py" main "$FOLDER"
exit "$program_status"
'''

# The script as run-utility runs the helper beside the utility, with the
# helper's own look at its lock files.
HELPER_SCRIPT = r'''set -euo pipefail
cd "$SOURCE_DIR"
helper_locks="$LOCKS_TOOL"
. scripts/helper.sh
helper_start "$PYTHON" "$FOLDER/program.py" helper "$FOLDER"
programs_run "$PYTHON" "$FOLDER/program.py" main "$FOLDER"
helper_end_holders
exit "$program_status"
'''

NAMES = ("helper", "main", "extra")

# What lies in the way at a lock file's path.
IN_THE_WAY = {
    "a FIFO": lambda path, folder: os.mkfifo(path),
    "a folder": lambda path, folder: os.mkdir(path),
    "a link": lambda path, folder: os.symlink(os.path.join(folder, "elsewhere"), path),
}
LOCK_FILES = ("TavrelEngage.lock", "TavrelEngage.running.lock")

# (what is signalled, the signal, the script's status then)
BUILD_CASES = [
    ("group", signal.SIGINT, 130),
    ("script", signal.SIGTERM, 143),
    ("script", signal.SIGHUP, 129),
]

# (what is signalled, the signal)
CASES = [
    ("group", signal.SIGINT),   # Ctrl-C in the terminal
    ("group", signal.SIGHUP),   # the terminal closed
    ("script", signal.SIGHUP),
    ("script", signal.SIGTERM),
    ("script twice", signal.SIGHUP),  # a closed terminal: from the kernel and from the shell
    ("main", signal.SIGTERM),   # the program itself, as a session's end asks it
]


def pid_of(folder, name):
    path = os.path.join(folder, name + ".pid")
    return int(open(path).read()) if os.path.exists(path) else None


def logged(folder, line, seconds=60):
    """Whether the log has the line within the time."""
    path = os.path.join(folder, "log")
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        if os.path.exists(path) and line in open(path).read().splitlines():
            return True
        time.sleep(0.02)
    return False


def alive(pid):
    try:
        os.kill(pid, 0)
        return True
    except OSError:
        return False


def await_end(script, expected, problems):
    """Waits a minute at most for the script's end, and tells a status other than `expected`."""
    try:
        status = script.wait(60)
        if status != expected:
            problems.append(f"the script ended with status {status}, not {expected}")
    except subprocess.TimeoutExpired:
        problems.append("the script did not end")


def end_group(script):
    """Ends whatever of the script's process group is left, and reaps the script."""
    try:
        os.killpg(script.pid, signal.SIGKILL)
    except OSError:
        pass
    script.wait()


def run(source_dir, target, number):
    """The problems of one case, [] when it went as it should."""
    folder = tempfile.mkdtemp(prefix="tavrel-run-script-")
    with open(os.path.join(folder, "program.py"), "w") as f:
        f.write(PROGRAM)
    with open(os.path.join(folder, "script.sh"), "w") as f:
        f.write(SCRIPT)
    env = dict(os.environ, SOURCE_DIR=source_dir, FOLDER=folder, PYTHON=sys.executable)
    # In a process group of its own, as a terminal's foreground job is.
    script = subprocess.Popen(["bash", os.path.join(folder, "script.sh")], env=env, start_new_session=True)
    problems = []
    until = time.monotonic() + 120
    while any(pid_of(folder, n) is None for n in NAMES):
        if script.poll() is not None or time.monotonic() > until:
            problems.append("the programs did not all start")
            break
        time.sleep(0.05)
    if not problems:
        if target == "group":
            os.killpg(script.pid, number)
        elif target.startswith("script"):
            os.kill(script.pid, number)
            # The second once the script has passed the first on.
            if target == "script twice" and logged(folder, "main: signalled"):
                os.kill(script.pid, number)
        else:
            os.kill(pid_of(folder, "main"), number)
        await_end(script, 0, problems)
    end_group(script)
    log_path = os.path.join(folder, "log")
    lines = open(log_path).read().splitlines() if os.path.exists(log_path) else []
    for name in NAMES:
        pid = pid_of(folder, name)
        if pid and alive(pid):
            problems.append(f"{name} still runs after the script")
            os.kill(pid, signal.SIGKILL)
        if lines.count(f"{name}: ended in order") != 1:
            problems.append(f"{name} did not end in order once: {lines}")
        if f"{name}: ended at once" in lines:
            problems.append(f"{name} got a second signal")
    subprocess.run(["rm", "-rf", folder])
    return problems


def run_build(source_dir, target, number, expected):
    """The problems of one signal during the build step, [] when none."""
    folder = tempfile.mkdtemp(prefix="tavrel-run-script-")
    for name, text in (("program.py", PROGRAM), ("build.py", BUILD), ("script.sh", BUILD_SCRIPT)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    env = dict(os.environ, SOURCE_DIR=source_dir, FOLDER=folder, PYTHON=sys.executable)
    script = subprocess.Popen(["bash", os.path.join(folder, "script.sh")], env=env, start_new_session=True)
    pids_path = os.path.join(folder, "build.pids")
    problems = []
    until = time.monotonic() + 120
    while not os.path.exists(pids_path):
        if script.poll() is not None or time.monotonic() > until:
            problems.append("the build step did not start")
            break
        time.sleep(0.05)
    pids = [int(p) for p in open(pids_path).read().split()] if os.path.exists(pids_path) else []
    if not problems:
        if target == "group":
            os.killpg(script.pid, number)
        else:
            os.kill(script.pid, number)
        await_end(script, expected, problems)
    # Looked at once the script has ended: nothing of the build may be left.
    for pid in pids:
        if alive(pid):
            problems.append(f"the build's process {pid} still runs after the script")
    for pid in pids:
        if alive(pid):
            os.kill(pid, signal.SIGKILL)
    end_group(script)
    if pid_of(folder, "main") is not None:
        problems.append("the main program started after the build was ended")
    subprocess.run(["rm", "-rf", folder])
    return problems


def run_in_the_way(source_dir, tool, lock, kind, while_running):
    """The problems of a script that meets a lock file in the way."""
    folder = tempfile.mkdtemp(prefix="tavrel-run-script-")
    runtime = os.path.join(folder, "run")
    os.mkdir(runtime, 0o700)
    os.chmod(runtime, 0o700)
    for name, text in (("program.py", PROGRAM), ("script.sh", HELPER_SCRIPT)):
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
    path = os.path.join(runtime, lock)
    if not while_running:
        IN_THE_WAY[kind](path, folder)
    env = dict(os.environ, SOURCE_DIR=source_dir, FOLDER=folder, PYTHON=sys.executable, LOCKS_TOOL=tool,
               XDG_RUNTIME_DIR=runtime, HOLD_MARK="1")
    errors = open(os.path.join(folder, "errors"), "w+")
    script = subprocess.Popen(["bash", os.path.join(folder, "script.sh")], env=env, stderr=errors,
                              start_new_session=True)
    problems = []
    if while_running:
        until = time.monotonic() + 120
        while any(pid_of(folder, n) is None for n in ("helper", "main")):
            if script.poll() is not None or time.monotonic() > until:
                problems.append("the programs did not both start")
                break
            time.sleep(0.05)
        if os.path.lexists(path):
            os.unlink(path)
        IN_THE_WAY[kind](path, folder)
        if pid_of(folder, "main"):
            os.kill(pid_of(folder, "main"), signal.SIGTERM)
    await_end(script, 1, problems)
    end_group(script)
    errors.seek(0)
    lines = errors.read().splitlines()
    told = [l for l in lines if f'"{path}" is in the way' in l]
    if len(told) != 1 or len(lines) != 1:
        problems.append(f"not told in one line: {lines}")
    for name in NAMES:
        pid = pid_of(folder, name)
        if pid and alive(pid):
            problems.append(f"{name} still runs after the script")
            os.kill(pid, signal.SIGKILL)
    if not while_running and pid_of(folder, "helper") is not None:
        problems.append("the helper was started")
    subprocess.run(["rm", "-rf", folder])
    return problems


def main():
    source_dir = os.path.abspath(sys.argv[1])
    tool = os.path.abspath(sys.argv[2])
    failed = 0
    runs = [(f"{signal.Signals(n).name} to the {t}", lambda t=t, n=n: run(source_dir, t, n)) for t, n in CASES]
    runs += [(f"{signal.Signals(n).name} to the {t} during the build",
              lambda t=t, n=n, e=e: run_build(source_dir, t, n, e)) for t, n, e in BUILD_CASES]
    runs += [(f"{kind} at {lock} {'once the programs run' if running else 'before the start'}",
              lambda l=lock, k=kind, r=running: run_in_the_way(source_dir, tool, l, k, r))
             for lock in LOCK_FILES for kind in IN_THE_WAY for running in (False, True)]
    for what, case in runs:
        problems = case()
        if problems:
            failed += 1
            print(f"FAILED {what}: " + "; ".join(problems))
        else:
            print(f"ok {what}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
