"""A batch split as --part K/N splits it and mapped over a real
dask.distributed cluster of several worker processes gives, value for
value, the frame of one machine."""

import subprocess
import sys

import pandas as pd
import pytest

import tussle
import tussle.dask

distributed = pytest.importorskip("distributed")

SWEEP = {"seed": 2026, "death": [-50, -100, -150], "mode": [1, 2], "turns": 300,
         "mutation": [0, 0.5]}


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    folder = tmp_path_factory.mktemp("dask")
    with distributed.LocalCluster(n_workers=3, threads_per_worker=2, processes=True,
                                  dashboard_address=None, local_directory=str(folder),
                                  scheduler_port=0, silence_logs=40) as cluster:
        with distributed.Client(cluster) as c:
            yield c


def test_pieces_on_the_workers_join_to_the_frame_of_one_machine(client):
    whole = tussle.runs(70, **SWEEP)
    # More pieces than workers, and pieces that cut points in two.
    with distributed.get_task_stream(client) as tasks:
        joined = tussle.dask.runs(client, 9, 70, **SWEEP)
    pd.testing.assert_frame_equal(joined, whole, check_exact=True)
    assert joined.attrs["seed"] == 2026
    # The pieces ran in more than one worker process.
    assert len({t["worker"] for t in tasks.data}) > 1


def test_refused_settings_raise_before_any_piece_is_sent(client):
    with pytest.raises(ValueError, match=r"^--death -15: not allowed"):
        tussle.dask.runs(client, 4, 10, seed=1, death=-15)


def test_without_a_seed_every_piece_takes_the_one_picked(client):
    joined = tussle.dask.runs(client, 3, 20, turns=50)
    again = tussle.runs(20, seed=joined.attrs["seed"], turns=50)
    pd.testing.assert_frame_equal(joined, again, check_exact=True)


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


@pytest.fixture
def scheduler_file(tmp_path):
    """A scheduler and two workers started as the cluster's jobs start them,
    `dask scheduler` and `dask worker` meeting through a scheduler file."""
    file = tmp_path / "scheduler.json"
    quiet = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, "cwd": tmp_path}
    dask = [sys.executable, "-m", "dask"]
    processes = [subprocess.Popen(dask + ["scheduler", "--scheduler-file", str(file), "--host", "127.0.0.1",
                                          "--port", "0", "--no-dashboard"], **quiet)]
    try:
        for n in range(2):
            processes.append(subprocess.Popen(
                dask + ["worker", "--scheduler-file", str(file), "--nthreads", "2", "--no-dashboard",
                        "--local-directory", str(tmp_path / f"worker{n}")], **quiet))
        yield file
    finally:
        for p in reversed(processes):
            stop(p)


def test_workers_met_through_a_scheduler_file_give_the_frame_of_one_machine(scheduler_file):
    # The client waits for the scheduler to write its file, the test for both workers.
    with distributed.Client(scheduler_file=str(scheduler_file), timeout="60s") as client:
        client.wait_for_workers(2, timeout=60)
        joined = tussle.dask.runs(client, 5, 30, seed=77, death=[-50, -100], turns=200)
    pd.testing.assert_frame_equal(joined, tussle.runs(30, seed=77, death=[-50, -100], turns=200),
                                  check_exact=True)
