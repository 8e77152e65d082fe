"""The module beside tussle-batch: each test runs the program with the flags
that match the module's keyword arguments and compares what both give."""

import io
import os
import subprocess

import pandas as pd
import pytest


def pytest_configure(config):
    # Debian's distributed starts tornado's loop in a way tornado 6.2 frowns on.
    config.addinivalue_line("filterwarnings", "ignore:make_current is deprecated:DeprecationWarning")


@pytest.fixture(scope="session")
def batch():
    """tussle-batch of the same build, as ctest names it."""
    path = os.environ.get("TUSSLE_BATCH")
    if not path:
        pytest.fail("TUSSLE_BATCH names no tussle-batch (ctest sets it)")
    return path


class Cli:
    def __init__(self, path):
        self.path = path

    def __call__(self, *args, check=True):
        done = subprocess.run([self.path, *args], capture_output=True, text=True)
        if check and done.returncode != 0:
            raise AssertionError(f"tussle-batch {' '.join(args)}: {done.stderr}")
        return done

    def csv(self, *args, **read):
        """The output read by pandas, comment lines skipped. The CSV's numbers
        are the shortest that read back as the same doubles; pandas' own fast
        parser may miss the last bit, its round-trip parser does not."""
        text = self(*args).stdout
        return pd.read_csv(io.StringIO(text), comment="#", float_precision="round_trip", **read)


@pytest.fixture(scope="session")
def cli(batch):
    return Cli(batch)
