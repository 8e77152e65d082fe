"""Many runs go to the library's own threads, without the GIL: the frames do
not depend on the threads, other Python threads run meanwhile, and the
progress function sees the runs done and may stop them."""

import threading

import pandas as pd
import pytest

import tussle

SWEEP = {"seed": 21, "death": [-50, -100, -150], "mode": [1, 2], "turns": 200}


@pytest.mark.parametrize("function", [tussle.runs, tussle.stats, tussle.per_turn],
                         ids=["runs", "stats", "per_turn"])
def test_frames_do_not_depend_on_the_threads(function):
    one = function(50, threads=1, **SWEEP)
    for threads in (3, 16):
        pd.testing.assert_frame_equal(function(50, threads=threads, **SWEEP), one)


class Stop(Exception):
    pass


# Batches that would take hours: only their progress functions end them.
ENDLESS = {"runs": 10_000_000, "seed": 1, "turns": 3000, "threads": 2}


def test_two_batches_run_at_once_in_two_python_threads():
    a_inside, b_inside, a_done = threading.Event(), threading.Event(), threading.Event()
    failures = []

    def a_progress(done, total):
        a_inside.set()
        if b_inside.is_set():
            raise Stop  # B ran while A's runs were under way: A held no GIL

    def b_progress(done, total):
        b_inside.set()
        if a_done.is_set():
            raise Stop

    def b():
        a_inside.wait()
        try:
            tussle.runs(progress=b_progress, **ENDLESS)
        except Stop:
            return
        except BaseException as e:  # noqa: BLE001 - reported by the main thread
            failures.append(e)

    other = threading.Thread(target=b)
    other.start()
    try:
        with pytest.raises(Stop):
            tussle.runs(progress=a_progress, **ENDLESS)
    finally:
        a_done.set()
        other.join(timeout=120)
    assert not other.is_alive() and not failures


def test_progress_counts_up_to_every_run_of_the_piece():
    seen = []
    frame = tussle.runs(3000, seed=2, turns=100, part=(2, 3), progress=lambda d, t: seen.append((d, t)))
    assert len(frame) == 1000
    assert seen[-1] == (1000, 1000)
    assert all(t == 1000 for _, t in seen)
    assert [d for d, _ in seen] == sorted(d for d, _ in seen)


def test_an_exception_of_the_progress_function_stops_the_runs():
    calls = []

    def progress(done, total):
        calls.append(done)
        raise Stop

    with pytest.raises(Stop):
        tussle.stats(**ENDLESS, progress=progress)
    assert len(calls) == 1
    # The library's threads are free again for the next batch.
    assert len(tussle.runs(10, seed=1)) == 10
