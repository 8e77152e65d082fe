"""The module's frames and arrays equal what tussle-batch prints for the same
flags and seed, read by pandas."""

from fractions import Fraction

import numpy as np
import pandas as pd
import pytest

import tussle

# (keyword arguments, the same as tussle-batch's flags)
CASES = {
    "defaults": ({"seed": 5}, ["--seed", "5"]),
    "sweep of two settings": (
        {"seed": 7, "death": [-50, -100], "reproduction": range(90, 111, 10), "turns": 300},
        ["--seed", "7", "--death", "-50,-100", "--reproduction", "90:110:10", "--turns", "300"],
    ),
    "two populations, mutants and Bullies": (
        {"seed": 11, "mode": 2, "bully": True, "bullies1": 5, "mutation": 0.5, "turns": 400},
        ["--seed", "11", "--mode", "2", "--bully", "--bullies1", "5", "--mutation", "0.5",
         "--turns", "400"],
    ),
    "every strategy, from run 1000": (
        {"seed": 2**64 - 1, "bully": True, "retaliator": True, "bullies1": 10,
         "retaliators1": 10, "first_run": 1000, "turns": "50:150:50"},
        ["--seed", "18446744073709551615", "--bully", "--retaliator", "--bullies1", "10",
         "--retaliators1", "10", "--first-run", "1000", "--turns", "50:150:50"],
    ),
    "a sweep over the prize": (
        {"seed": 4, "value": [40, 60], "display": 0, "turns": 300},
        ["--seed", "4", "--value", "40,60", "--display", "0", "--turns", "300"],
    ),
    "a table given whole": (
        {"seed": 6, "payoffs": [[-20, 60, 60, -20], [0, 30, 0, 30], [0, 60, 30, 0], [-20, 30, 60, 30]]},
        ["--seed", "6", "--payoffs", "-20,60,60,-20,0,30,0,30,0,60,30,0,-20,30,60,30"],
    ),
    "populations that die out": (
        {"seed": 3, "hawks1": 10, "doves1": 0, "death": 0, "turns": 500, "mode": [1, 2]},
        ["--seed", "3", "--hawks1", "10", "--doves1", "0", "--death", "0", "--turns", "500",
         "--mode", "1,2"],
    ),
}


def equal(frame, expected):
    assert list(frame.columns) == list(expected.columns)
    pd.testing.assert_frame_equal(frame.reset_index(drop=True), expected, check_dtype=False,
                                  check_exact=True)


@pytest.mark.parametrize("kwargs,flags", CASES.values(), ids=CASES.keys())
def test_runs_equal_the_per_run_csv(cli, kwargs, flags):
    frame = tussle.runs(40, **kwargs)
    # Only the piece with the batch's first run has the header line.
    header = None if "--first-run" in flags else "infer"
    names = list(frame.columns) if header is None else None
    equal(frame, cli.csv(*flags, "--runs", "40", header=header, names=names))


@pytest.mark.parametrize("kwargs,flags", CASES.values(), ids=CASES.keys())
def test_stats_equal_stats(cli, kwargs, flags):
    equal(tussle.stats(60, **kwargs), cli.csv(*flags, "--runs", "60", "--stats"))


@pytest.mark.parametrize("kwargs,flags", CASES.values(), ids=CASES.keys())
def test_per_turn_equals_per_turn(cli, kwargs, flags):
    equal(tussle.per_turn(30, **kwargs), cli.csv(*flags, "--runs", "30", "--per-turn"))


def test_per_turn_every_kth_turn_equals_the_cli(cli):
    frame = tussle.per_turn(4, seed=3, turns=350, mode=2, every=100)
    equal(frame, cli.csv("--seed", "3", "--turns", "350", "--mode", "2", "--runs", "4", "--per-turn", "--every", "100"))
    assert sorted(set(frame["turn"])) == [100, 200, 300, 350]
    # Past 10000 turns the rows are of every K-th turn, K chosen by itself.
    assert sorted(set(tussle.per_turn(1, seed=3, turns=10050)["turn"]))[:2] == [2, 4]


def test_the_frame_takes_the_csv_columns_types_where_they_are_fixed():
    frame = tussle.runs(3, seed=1)
    assert frame["run"].dtype == np.int64 and frame["seed"].dtype == np.uint64
    assert (frame.dtypes[2:18] == np.float64).all()
    assert frame["mutation"].dtype == np.float64 and frame["death"].dtype == np.int64
    assert frame["growth2"].isna().all() and frame["total2"].isna().all()
    assert frame.attrs["seed"] == 1
    assert frame.attrs["provenance"].startswith("# tussle-batch ")


def percent(count, total):
    # The table's "Percent" text: hundredths rounded half up of the exact quotient.
    hundredths = (20000 * count + total) // (2 * total)
    return f"{hundredths // 100}.{hundredths % 100:02d}%"


# One run's settings, as keyword arguments; the flags are made from them.
REPLAYS = {
    "defaults": {},
    "two populations, mutants and Bullies": {"mode": 2, "bully": True, "bullies1": 5,
                                             "mutation": 0.5, "turns": 400},
    "every strategy": {"bully": True, "retaliator": True, "bullies1": 10, "retaliators1": 10,
                       "turns": 150},
}


def flagsof(kwargs):
    out = []
    for name, value in kwargs.items():
        out += ["--" + name] if value is True else ["--" + name, str(value)]
    return out


@pytest.mark.parametrize("kwargs", REPLAYS.values(), ids=REPLAYS.keys())
def test_one_run_equals_its_replay(cli, kwargs):
    frame = tussle.runs(3, seed=99, **kwargs)
    for seed, hawkshare in zip(frame["seed"], frame["hawkshare"]):
        one = tussle.run(int(seed), **kwargs)
        assert one.seed == seed and float(one.summary["hawkshare"]) == hawkshare
        replay = cli("--replay", str(seed), *flagsof(kwargs)).stdout.splitlines()
        table = [line.split(",") for line in replay[1:]]
        turns, populations, _ = one.counts.shape
        assert len(table) == turns
        for t, row in enumerate(table):
            assert row[0] == str(t + 1)
            for p in range(populations):
                counts = one.counts[t, p]
                total = int(counts.sum())
                assert row[9 + p] == str(total)
                for s in range(4):
                    cell = row[1 + 4 * p + s]
                    # A strategy switched off may be left empty, mutants or not.
                    on = s < 2 or kwargs.get(("bully", "retaliator")[s - 2], False)
                    assert cell == percent(int(counts[s]), total) or (not on and cell == ""), (t, p, s)


def test_pieces_join_to_the_whole():
    whole = tussle.runs(25, seed=4, death=[-50, -100, -150], turns=100)
    pieces = [tussle.runs(25, seed=4, death=[-50, -100, -150], turns=100, part=(k, 4))
              for k in range(1, 5)]
    pd.testing.assert_frame_equal(pd.concat(pieces), whole, check_index_type="equiv")
    assert pieces[1].index[0] == len(pieces[0])


def test_expected_path_gives_the_expected_column_of_the_statistics():
    path = tussle.expected_path(turns=3000)
    assert path.shape == (3000, 1, 4)
    stats = tussle.stats(10, seed=1, turns=3000).set_index("value")
    last = path[-1, 0]
    shares = tussle.expected_shares(turns=3000)
    assert shares.shape == path.shape
    assert shares[-1, 0, 0] == pytest.approx(stats.loc["hawkshare", "expected"], rel=1e-12)
    assert last[:2].sum() == pytest.approx(stats.loc["total1", "expected"], rel=1e-12)
    two = tussle.expected_path(mode=2, turns=50)
    assert two.shape == (50, 2, 4)
    turns = tussle.per_turn(5, seed=1, turns=100)
    hawks = turns[turns["value"] == "hawkshare"]["expected"].to_numpy()
    assert hawks == pytest.approx(tussle.expected_shares(turns=100)[:, 0, 0], rel=1e-12)


def test_one_run_summary_holds_exact_fractions():
    one = tussle.run(12345, mode=2)
    summary = one.summary
    assert summary["hawkshare"] + summary["doveshare"] == 1
    assert isinstance(summary["total1"], Fraction)
    assert summary["total1"] == one.counts[-1, 0].sum()
    assert summary["growth2"] is not None
