"""Keyword arguments as tussle-batch's flags, which the library reads by the
batch's own rules: a setting's value, list or range becomes the text its flag
takes, and the library's checks give the batch's messages."""

import difflib
import numbers

import numpy as np

from . import _tussle

#: The settings, in the order of the setting columns: name, switch, allowed,
#: default and help of each, from the library's table.
SETTINGS = {s["name"]: s for s in _tussle.settings()}


def _number(value):
    if isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{value!r} is not a number")
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, numbers.Real):
        # The shortest decimal that reads back as the same float, without an exponent.
        return np.format_float_positional(float(value), trim="-")
    raise TypeError(f"{value!r} is not a number")


def valuetext(value):
    """The flag's text for a number, a string as the flag takes it (a list and
    ranges first:last[:step]), or a list, tuple, range or array of numbers."""
    if isinstance(value, str):
        return value
    if isinstance(value, (numbers.Number, np.generic)):
        return _number(value)
    try:
        items = list(value)
    except TypeError:
        raise TypeError(f"{value!r} is not a number, a list or a range") from None
    return ",".join(_number(v) for v in items)


def unknown(name, known):
    near = difflib.get_close_matches(name, known, n=1)
    hint = f" (did you mean {near[0]}?)" if near else ""
    return TypeError(f"unexpected keyword argument {name!r}{hint}")


def payoffsflag(value):
    """--payoffs for a table of row payoffs: 4 rows of 4, or 16 numbers row by row."""
    try:
        entries = np.asarray(value, dtype=object).ravel()
    except TypeError:
        raise TypeError(f"payoffs: {value!r} is not a table of numbers") from None
    try:
        return "--payoffs=" + ",".join(_number(v) for v in entries)
    except TypeError as e:
        raise TypeError(f"payoffs: {e}") from None


def settingflags(settings):
    """The flags of the settings given as keyword arguments."""
    args = []
    for name, value in settings.items():
        if name == "payoffs":
            args.append(payoffsflag(value))
            continue
        if name not in SETTINGS:
            raise unknown(name, list(SETTINGS) + ["payoffs", "runs", "seed", "first_run", "part", "threads"])
        if SETTINGS[name]["switch"]:
            if not isinstance(value, (bool, np.bool_)):
                raise TypeError(f"{name} is a switch: True or False, not {value!r}")
            if value:
                args.append("--" + name)
        else:
            try:
                args.append(f"--{name}={valuetext(value)}")
            except TypeError as e:
                raise TypeError(f"{name}: {e}") from None
    return args


def batchflags(runs=None, seed=None, first_run=None, part=None, threads=None):
    """The flags of a batch's runs, seed, first run, piece and threads, where given."""
    args = []
    for flag, value in (("runs", runs), ("seed", seed), ("first-run", first_run), ("threads", threads)):
        if value is not None:
            args.append(f"--{flag}={valuetext(value)}")
    if part is not None:
        text = part if isinstance(part, str) else "/".join(valuetext(v) for v in part)
        args.append(f"--part={text}")
    return args
