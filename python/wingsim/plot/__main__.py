"""python3 -m wingsim.plot: the wingsim-plot command."""
from .cli import run

run()
