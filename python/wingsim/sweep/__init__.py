"""wingsim-sweep: many flights, on this machine or a Dask cluster, and one
table of results.

    from wingsim.sweep.table import Axes, flights
    from wingsim.sweep.flight import fly
    rows = [fly(f) for f in flights(Axes(airplane_files=["glider.air"], frames=300), "wingsim87", None, 600, False)]

The command line is wingsim.sweep.cli (installed as wingsim-sweep, also
run by `python3 -m wingsim.sweep`).  The local pool needs only the standard
library; --scheduler needs Dask distributed on the machine running the
sweep and on every worker, with this package installed there.
"""
