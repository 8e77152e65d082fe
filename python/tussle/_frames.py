"""Frames made from the library's columns without copying them: each type's
columns come as one two-dimensional array, as pandas keeps them in a block."""

import warnings

import numpy as np
import pandas as pd


def _fromblocks(blocks, names, index):
    # The route pyarrow takes to give pandas its arrays without a copy.
    from pandas.core.internals import BlockManager
    from pandas.core.internals.api import make_block

    made = tuple(make_block(values, placement=np.asarray(places, dtype=np.intp)) for values, places in blocks)
    manager = BlockManager(made, [pd.Index(names), index])
    if hasattr(pd.DataFrame, "_from_mgr"):
        return pd.DataFrame._from_mgr(manager, manager.axes)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        return pd.DataFrame(manager)


def _copied(blocks, names, index):
    columns = {}
    for values, places in blocks:
        for row, place in enumerate(places):
            columns[names[place]] = values[row]
    return pd.DataFrame(columns, columns=names, index=index)


def frame(result):
    """The DataFrame of a result of the extension: its columns, the number of
    its first row in the whole batch, the seed and the CSV's comment lines."""
    names = result["columns"]["names"]
    first = result["first"]
    index = pd.RangeIndex(first, first + result["columns"]["rows"])
    blocks = [(values, list(places)) for values, places in result["columns"]["blocks"]]
    for place, codes, texts in result["columns"]["texts"]:
        blocks.append((np.asarray(texts, dtype=object)[codes].reshape(1, -1), [place]))
    try:
        out = _fromblocks(blocks, names, index)
    except (ImportError, AttributeError, TypeError, ValueError):
        out = _copied(blocks, names, index)  # a pandas whose internals differ
    out.attrs["seed"] = result["seed"]
    out.attrs["provenance"] = result["provenance"]
    return out
