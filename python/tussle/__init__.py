"""Tussle Game for Python: the Hawk-Dove contest's engine and experiments.

The settings are keyword arguments named as tussle-batch's flags
(hawks1=50, turns=3000, death=-100, bully=True, ...), checked by the batch's
own rules: a refused one raises ValueError with tussle-batch's message. Any
setting with a value may be a list, a range or a text such as "-200:0:10" for
a sweep: every combination of the lists is a point with runs of its own.

    import tussle
    one = tussle.run(seed=12345, turns=300)          # counts per turn
    frame = tussle.runs(1000, seed=5, turns=3000)    # the per-run CSV
    stats = tussle.stats(1000, seed=5, death=[-50, -100])
    tussle.rest_points().points[0].shares           # ({'Hawk': Fraction(3, 5), ...},)

Many runs go to the library's own threads without the GIL; Ctrl-C stops
them. tussle.dask splits a batch into pieces for a dask.distributed client.
"""

import pandas as pd

from . import _flags, _frames, _records, _tussle
from ._records import STRATEGIES, Equilibrium, Game, RestPoint, RestPoints, Run

__all__ = ["run", "runs", "stats", "per_turn", "expected_path", "expected_shares", "rest_points", "equilibria",
           "clock_seed", "settings", "STRATEGIES", "Run", "RestPoint", "RestPoints", "Equilibrium",
           "Game"]


def settings():
    """The settings the functions take, as a DataFrame: name, switch,
    allowed values, default and what each sets."""
    return pd.DataFrame(list(_flags.SETTINGS.values())).set_index("name")


def clock_seed():
    """A batch seed from the system clock, as tussle-batch picks one without --seed."""
    return _tussle.clock_seed()


def run(seed, **settings):
    """One run from its own seed, as tussle-batch --replay SEED plays it.

    seed: the run's seed, as the seed column of runs() gives it.
    settings: one value of each setting given (no sweep).
    Returns a Run: its counts, an int64 array (turns, populations, strategies),
    and its summary values as exact Fractions.
    """
    args = _flags.settingflags(settings) + [f"--replay={_flags.valuetext(seed)}"]
    record = _tussle.run(args)
    return Run(record["seed"], record["counts"], record["summary"])


def runs(runs=1, *, seed=None, first_run=None, part=None, threads=None, progress=None, **settings):
    """Many seeded runs: a DataFrame with the columns and values of
    tussle-batch's per-run CSV for the same flags.

    runs: the runs of each point of the sweep.
    seed: the batch's seed; None picks one from the clock (in frame.attrs["seed"]).
    first_run: the number of each point's first run (default 0).
    part: (K, N) for piece K of N of the whole batch, as --part K/N; the
        pieces in order are the whole, and each keeps its rows' numbers in
        the whole batch as its index. Needs a seed.
    threads: the library's threads (default: every CPU the process may use).
    progress: None, or a function called about ten times a second with the
        runs done and the runs in all; an exception it raises stops the batch.
    Shares and growth figures are float64, NaN where the CSV's field is empty.
    frame.attrs["provenance"] holds the CSV's comment lines.
    """
    args = _flags.settingflags(settings) + _flags.batchflags(runs, seed, first_run, part, threads)
    return _frames.frame(_tussle.runs(args, progress))


def stats(runs=1, *, seed=None, first_run=None, threads=None, progress=None, **settings):
    """Statistics over the runs of each point: the table of tussle-batch
    --stats, one row per point and run value (value, n, mean, expected, sd,
    ci95low, ci95high, p5, p50, p95 and the setting columns). Memory stays the
    same for any number of runs. Arguments as for runs()."""
    args = _flags.settingflags(settings) + _flags.batchflags(runs, seed, first_run, None, threads)
    return _frames.frame(_tussle.stats(args, progress))


def per_turn(runs=1, *, seed=None, first_run=None, threads=None, progress=None, every=None, **settings):
    """Statistics of each strategy's share at each turn over the runs of each
    point: the table of tussle-batch --per-turn (turn, value, n, mean,
    expected, ...). Arguments as for runs(); every: K of --every, the rows
    of turns K, 2K, ... and the last (None: every turn up to 10000 turns,
    past them the least of 1, 2, 5, 10, 20, 50, 100, ... that keeps to
    10000 turns and the statistics' memory to 160 MB)."""
    args = _flags.settingflags(settings) + _flags.batchflags(runs, seed, first_run, None, threads)
    if every is not None:
        args.append(f"--every={_flags.valuetext(every)}")
    return _frames.frame(_tussle.per_turn(args, progress))


def expected_path(**settings):
    """This model's expected counts after each turn: a float64 array of shape
    (turns, populations, strategies), laid out as Run.counts."""
    return _tussle.expected_path(_flags.settingflags(settings))


def expected_shares(**settings):
    """This model's mean share of each strategy in each population after each
    turn, laid out as expected_path(): the expected column of per_turn() and
    stats(). It carries the spread between runs, so it is not the quotient
    of the expected counts. NaN where no members are expected."""
    return _tussle.expected_shares(_flags.settingflags(settings))


def rest_points(**settings):
    """This model's rest points for one setting of each value: RestPoints,
    each point's shares as Fractions where exact, attracting or not."""
    return _records.restpoints(_tussle.rest_points(_flags.settingflags(settings)))


def equilibria(**settings):
    """The game's equilibria among the strategies in play: a Game whose
    equilibria hold the mixes and payoffs as Fractions, with their stability."""
    return _records.game(_tussle.equilibria(_flags.settingflags(settings)))


def _settingsdoc():
    lines = ["", "Settings (keyword arguments):"]
    for name, s in _flags.SETTINGS.items():
        if s["switch"]:
            lines.append(f"    {name}: {s['help']} (True or False; default False)")
        else:
            lines.append(f"    {name}: {s['help']} (a value, list or range; allowed: {s['allowed']}; "
                         f"default {s['default']})")
    return "\n".join(lines)


for _function in (run, runs, stats, per_turn, expected_path, expected_shares, rest_points, equilibria):
    _function.__doc__ += _settingsdoc()
del _function
