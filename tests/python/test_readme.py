"""The README's Python example runs as written and prints what its comments say."""

import os
import pathlib
import re
import subprocess
import sys

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def test_the_readme_example_runs_as_written():
    text = README.read_text()
    block = re.search(r"<!-- python example -->\n```python\n(.*?)```\n<!-- end python example -->", text, re.S)
    assert block, "no Python example between its markers in the README"
    done = subprocess.run([sys.executable, "-c", block.group(1)], capture_output=True, text=True, check=True,
                          env=os.environ)
    mean, rest, equilibrium = done.stdout.split()
    assert abs(float(mean) - 0.597) < 0.0005
    assert (rest, equilibrium) == ("3/5", "7/12")
