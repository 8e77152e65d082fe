"""Ctrl-C stops many runs: a child Python, interrupted by SIGINT while its
batch runs on the library's threads, ends with KeyboardInterrupt at the
batch's next look at the interpreter, which comes about every 100 ms."""

import os
import select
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


def available(fd):
    """What the pipe holds now, without waiting for more."""
    data = b""
    while select.select([fd], [], [], 0)[0]:
        chunk = os.read(fd, 65536)
        if not chunk:
            break
        data += chunk
    return data


@pytest.mark.parametrize("function", ["runs", "stats", "per_turn"])
def test_sigint_stops_the_batch_at_its_next_tick(function):
    # Unbuffered, so that each tick's line reaches the parent as it is printed.
    child = subprocess.Popen([sys.executable, "-u", "-c", CHILD, function], stdout=subprocess.PIPE)
    fd = child.stdout.fileno()
    try:
        out = b""
        while b"\n" not in out:
            chunk = os.read(fd, 65536)
            assert chunk, out
            out += chunk
        first = out.split(b"\n")[0].split()
        assert len(first) == 2 and int(first[1]) == 10_000_000
        # Held still while the signal is sent, so that the ticks counted after
        # it do not depend on how soon this busy machine lets the test send it.
        child.send_signal(signal.SIGSTOP)
        os.waitpid(child.pid, os.WUNTRACED)
        out += available(fd)
        before = out.count(b"\n")
        child.send_signal(signal.SIGINT)
        child.send_signal(signal.SIGCONT)
        rest, _ = child.communicate(timeout=120)
        out += rest
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    lines = out.decode().splitlines()
    assert child.returncode == 3 and lines[-1] == "interrupted", out
    # A tick may have been under way as the signal came: no more than that one follows it.
    assert len(lines) - before - 1 <= 1, out
