"""Settings are checked by tussle-batch's rules: what the program refuses
raises ValueError with its message, without the program's name."""

import pytest

import tussle

PROGRAM = "tussle-batch: "

# (function, keyword arguments, the same as tussle-batch's flags)
REFUSED = {
    "a count outside its values": (tussle.runs, {"hawks1": 10001}, ["--hawks1", "10001"]),
    "a threshold off its steps": (tussle.stats, {"death": -15}, ["--death", "-15", "--stats"]),
    "a mutation rate off its steps": (tussle.runs, {"mutation": 0.07}, ["--mutation", "0.07"]),
    "a range whose step misses": (tussle.runs, {"death": "-200:0:15"}, ["--death", "-200:0:15"]),
    "a value twice in a list": (tussle.runs, {"turns": [50, 100, 50]}, ["--turns", "50,100,50"]),
    "Bullies without the switch": (tussle.runs, {"bullies1": [0, 10]}, ["--bullies1", "0,10"]),
    "no runs": (tussle.runs, {"runs": 0}, ["--runs", "0"]),
    "a fraction of a run": (tussle.per_turn, {"runs": 2.5}, ["--runs", "2.5", "--per-turn"]),
    "a seed below 0": (tussle.runs, {"seed": -1}, ["--seed", "-1"]),
    "no threads": (tussle.runs, {"threads": 0}, ["--threads", "0"]),
    "a piece after the last": (tussle.runs, {"seed": 1, "part": (3, 2)}, ["--seed", "1", "--part", "3/2"]),
    "pieces without a seed": (tussle.runs, {"part": (1, 2)}, ["--part", "1/2"]),
    "text where a number belongs": (tussle.runs, {"turns": "many"}, ["--turns", "many"]),
    "an empty list": (tussle.runs, {"turns": []}, ["--turns="]),
    "one run of a sweep": (tussle.run, {"seed": 5, "death": [-50, -100]},
                           ["--replay", "5", "--death", "-50,-100"]),
}


@pytest.mark.parametrize("function,kwargs,flags", REFUSED.values(), ids=REFUSED.keys())
def test_refused_as_tussle_batch_refuses(cli, function, kwargs, flags):
    done = cli(*flags, check=False)
    assert done.returncode == 2 and done.stdout == ""
    line = done.stderr.strip()
    assert line.startswith(PROGRAM)
    with pytest.raises(ValueError) as refused:
        function(**kwargs)
    assert str(refused.value) == line[len(PROGRAM):]


@pytest.mark.parametrize("function", [tussle.expected_path, tussle.rest_points, tussle.equilibria])
def test_the_model_of_one_point_refuses_a_sweep(function):
    with pytest.raises(ValueError, match=r"^--death -50,-100: one value only"):
        function(death=[-50, -100])


WRONG_TYPES = {
    "an unknown setting": ({"hawk1": 5}, r"unexpected keyword argument 'hawk1' \(did you mean hawks1\?\)"),
    "a flag of the batch's outputs": ({"stats": True}, r"unexpected keyword argument 'stats'"),
    "a switch given a number": ({"bully": 1}, r"bully is a switch"),
    "a value given a switch's True": ({"hawks1": True}, r"hawks1: True is not a number"),
    "a value given a record": ({"death": {"a": 1}}, r"death: 'a' is not a number"),
}


@pytest.mark.parametrize("kwargs,message", WRONG_TYPES.values(), ids=WRONG_TYPES.keys())
def test_a_keyword_that_is_no_setting_is_a_type_error(kwargs, message):
    with pytest.raises(TypeError, match=message):
        tussle.runs(**kwargs)


def test_values_read_as_the_flags_read_them():
    # A float, a numpy number, a range and a text of ranges give the same runs.
    import numpy as np
    a = tussle.runs(2, seed=3, mutation=0.5, death=range(-100, -40, 50), turns=np.int64(50))
    b = tussle.runs(2, seed=3, mutation="00.50", death="-100:-50:50", turns="50")
    assert a.equals(b)
