"""Ctrl-C stops many runs: a child Python, interrupted by SIGINT while its
batch runs on the library's threads, ends with KeyboardInterrupt at the
batch's next look at the interpreter, which comes about every 100 ms."""

import signal
import subprocess
import sys

import pytest

# The progress function is print, a builtin: no Python code of the child runs
# while the batch does, so only the batch's own look at the signals can stop it.
CHILD = r"""
import signal, sys
# As in an interactive Python, whatever the parent ignores.
signal.signal(signal.SIGINT, signal.default_int_handler)
import tussle
try:
    getattr(tussle, sys.argv[1])(10_000_000, seed=1, turns=3000, threads=2, progress=print)
except KeyboardInterrupt:
    print("interrupted", flush=True)
    sys.exit(3)
print("finished", flush=True)
"""


@pytest.mark.parametrize("function", ["runs", "stats", "per_turn"])
def test_sigint_stops_the_batch_at_its_next_tick(function):
    # Unbuffered, so that each tick's line reaches the parent as it is printed.
    child = subprocess.Popen([sys.executable, "-u", "-c", CHILD, function], stdout=subprocess.PIPE, text=True)
    try:
        first = child.stdout.readline().split()
        assert len(first) == 2 and int(first[1]) == 10_000_000
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=120)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    lines = out.splitlines()
    assert child.returncode == 3 and lines[-1] == "interrupted", out
    # A tick may have been under way as the signal came: no more than that one follows it.
    assert len(lines) - 1 <= 1, out
