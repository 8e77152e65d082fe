"""Memory stays bounded as tussle-batch's does: statistics hold counts of
values, not runs, and the runs' frame is all a batch of runs adds."""

import json
import os
import subprocess
import sys

CHILD = r"""
import json, resource, sys
import tussle
def peak():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
function, runs = sys.argv[1], int(sys.argv[2])
getattr(tussle, function)(1000, seed=1, turns=50)  # every library loaded, every pool made
before = peak()
result = getattr(tussle, function)(runs, seed=1, turns=50)
print(json.dumps({"grown": peak() - before, "frame": int(result.memory_usage(deep=True).sum())}))
"""


def measure(function, runs):
    done = subprocess.run([sys.executable, "-c", CHILD, function, str(runs)], capture_output=True,
                          text=True, check=True, env=os.environ)
    return json.loads(done.stdout)


MB = 1 << 20


def test_statistics_of_two_million_runs_take_no_more_memory_than_of_a_thousand():
    assert measure("stats", 2_000_000)["grown"] < 16 * MB


def test_a_frame_of_runs_takes_its_own_size_and_little_more():
    m = measure("runs", 400_000)
    assert m["frame"] > 100 * MB
    assert m["grown"] < m["frame"] + 32 * MB, m
