"""A batch across machines: pieces as tussle-batch --part K/N makes them,
mapped over a dask.distributed client and joined in order.

    from dask.distributed import Client
    import tussle.dask
    client = Client(scheduler_file="scheduler.json")
    frame = tussle.dask.runs(client, 64, 100000, seed=2026, death=range(-200, 1, 10))
"""

import pandas as pd

from . import _flags, _tussle
import tussle


def _piece(part, pieces, runs, seed, first_run, threads, settings):
    if threads is None:
        # A worker's threads are those the cluster gave it, not every CPU.
        from distributed import get_worker
        try:
            threads = get_worker().state.nthreads
        except (ValueError, AttributeError):
            threads = None
    return tussle.runs(runs, seed=seed, first_run=first_run, part=(part, pieces), threads=threads,
                       **settings)


def runs(client, pieces, runs=1, *, seed=None, first_run=None, threads=None, **settings):
    """tussle.runs() in `pieces` pieces on the client's workers: the frame,
    value for value, that tussle.runs() gives on one machine.

    seed: the batch's seed, the same for every piece; None picks one from the
        clock (in frame.attrs["seed"]).
    threads: the library's threads per piece (default: the worker's threads).
    The settings are checked here before any piece is sent.
    """
    if seed is None:
        seed = _tussle.clock_seed()
    # Refused settings raise here rather than on a worker.
    _tussle.check(_flags.settingflags(settings) + _flags.batchflags(runs, seed, first_run, (1, pieces), threads))
    futures = client.map(_piece, range(1, pieces + 1), pieces=pieces, runs=runs, seed=seed,
                         first_run=first_run, threads=threads, settings=settings, pure=False)
    frames = client.gather(futures)
    frame = pd.concat(frames)
    # The pieces' rows follow each other: the index is that of the whole.
    frame.index = pd.RangeIndex(frames[0].index.start, frames[0].index.start + len(frame))
    frame.attrs = dict(frames[0].attrs)
    return frame
