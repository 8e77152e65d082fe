"""The records the module hands back: one run, this model's rest points and
the game's equilibria. Shares and payoffs are fractions.Fraction where they
are exact."""

from dataclasses import dataclass
from fractions import Fraction
from typing import Dict, Optional, Tuple, Union

import numpy as np

#: The strategies in the order of the counts' last axis.
STRATEGIES = ("Hawk", "Dove", "Bully", "Retaliator")

Share = Union[Fraction, float]


@dataclass(frozen=True, eq=False)
class Run:
    """One run.

    seed: the run's own seed, as the seed column of tussle.runs() gives it.
    counts: the members of each strategy after each turn, an int64 array of
        shape (turns, populations, 4): counts[t - 1, p - 1, s] holds turn t,
        population p and strategy STRATEGIES[s].
    summary: the run's values at the last turn, named as the columns of
        tussle.runs() (hawkshare ... retaliatorshare2), each an exact Fraction,
        or None where the window shows nothing (a population without members).
    """

    seed: int
    counts: np.ndarray
    summary: Dict[str, Optional[Fraction]]


@dataclass(frozen=True)
class RestPoint:
    """A mix at which every strategy present gains members at the same rate
    per member, so that the expected shares stand still.

    shares: per population, each strategy in play with its share there: a
        Fraction where the share is one with a denominator of at most 100,
        else a float.
    inside: every strategy in play has members there (else it lies on an edge).
    attracting: every small change of the shares dies away.
    """

    shares: Tuple[Dict[str, Share], ...]
    inside: bool
    attracting: bool


@dataclass(frozen=True)
class RestPoints:
    """This model's rest points for one setting of the thresholds and counts.

    points: those inside the mix first, then those on its edges.
    in_play: per population, the strategies in play.
    no_encounter: a population that takes part has no members: nothing changes.
    continua: besides the points, whole lines or surfaces of mixes are rest
        points; they are not listed.
    """

    points: Tuple[RestPoint, ...]
    in_play: Tuple[Tuple[str, ...], ...]
    no_encounter: bool
    continua: bool


@dataclass(frozen=True)
class Equilibrium:
    """An equilibrium mix of the game played for its payoffs.

    mix: each strategy of the game with its share, a Fraction.
    payoffs: what each strategy earns against the mix, a Fraction.
    stability: "evolutionarily stable", "neutrally stable" or "unstable".
    alternatives: best replies the mix does not use.
    """

    mix: Dict[str, Fraction]
    payoffs: Dict[str, Fraction]
    stability: str
    alternatives: Tuple[str, ...]


@dataclass(frozen=True)
class Game:
    """The game of the payoff table's row payoffs among the strategies in play.

    strategies: the strategies of the game.
    equilibria: every equilibrium mix, pure or mixed.
    continua: pairs of indices into equilibria whose every mix in between is
        an equilibrium too.
    """

    strategies: Tuple[str, ...]
    equilibria: Tuple[Equilibrium, ...]
    continua: Tuple[Tuple[int, int], ...]


def restpoints(record):
    points = tuple(
        RestPoint(tuple(p["shares"]), p["inside"], p["attracting"]) for p in record["points"]
    )
    return RestPoints(points, tuple(tuple(s) for s in record["inplay"]), record["noencounter"],
                      record["continua"])


def game(record):
    equilibria = tuple(
        Equilibrium(e["mix"], e["payoffs"], e["stability"], tuple(e["alternatives"]))
        for e in record["equilibria"]
    )
    return Game(tuple(record["strategies"]), equilibria, tuple(tuple(c) for c in record["continua"]))
