"""docs/examples/hawk-dove.ipynb runs clean under jupyter nbconvert --execute:
no error, and nothing written to standard error by any cell."""

import os
import pathlib
import subprocess
import sys

import pytest

NOTEBOOK = pathlib.Path(__file__).resolve().parents[2] / "docs" / "examples" / "hawk-dove.ipynb"


def test_the_notebook_runs_clean(tmp_path):
    nbformat = pytest.importorskip("nbformat")
    env = dict(os.environ)
    # Jupyter, IPython and matplotlib keep their files here rather than in the home folder.
    for name in ("HOME", "JUPYTER_RUNTIME_DIR", "JUPYTER_DATA_DIR", "IPYTHONDIR", "MPLCONFIGDIR"):
        env[name] = str(tmp_path / name.lower())
    env["PYDEVD_DISABLE_FILE_VALIDATION"] = "1"
    subprocess.run([sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
                    "--ExecutePreprocessor.timeout=600", "--output-dir", str(tmp_path), str(NOTEBOOK)],
                   check=True, env=env, cwd=tmp_path)
    executed = nbformat.read(tmp_path / NOTEBOOK.name, as_version=4)
    outputs = [o for cell in executed.cells if cell.cell_type == "code" for o in cell.outputs]
    assert not [o for o in outputs if o.output_type == "error"]
    assert not [o.text for o in outputs if o.output_type == "stream" and o.name == "stderr"]
    pictures = [o for o in outputs if o.output_type == "display_data" and "image/png" in o.data]
    assert len(pictures) == 4
