"""wingsim-plot: a flight trace as a picture and a summary.

    from wingsim.trace import read_trace
    from wingsim.plot import summary
    figures = summary.summarise(read_trace("flight.jsonl"), fps=30)

The command line is wingsim.plot.cli (installed as wingsim-plot, also run
by `python3 -m wingsim.plot`); the picture, which needs matplotlib, is
wingsim.plot.picture.
"""
