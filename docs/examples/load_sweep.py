#!/usr/bin/env python3
"""Loads a sweep's file and its record with pandas, checks from the record that the file is
complete, and draws the summary plot: each run's last value of a measure against the varied parameter,
with the summary's 95 % interval as a band.

    python3 load_sweep.py SWEEP.csv SUMMARY.csv MEASURE PLOT.png

SWEEP.csv is what `<program> --sweep ... --out SWEEP.csv` wrote, SUMMARY.csv what `--summary`
(or `<program> --summarize SWEEP.csv --out SUMMARY.csv`) wrote; each has its record beside it
(NAME.json). Prints what it found and exits with status 1 when the file is incomplete.
"""
import hashlib
import json
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt
import pandas as pd


def load(path):
    """The file as a table and its record."""
    with open(path + ".json", encoding="utf-8") as f:
        record = json.load(f)
    return pd.read_csv(path), record


def problems(path, table, record):
    """Why the file is not the whole sweep its record describes (none when it is)."""
    found = []
    if record.get("status") != "complete":
        found.append(f"the record says {record.get('status')!r}, not 'complete'")
    with open(path, "rb") as f:
        if hashlib.sha256(f.read()).hexdigest() != record.get("sha256"):
            found.append("the file is not the one its record describes (SHA-256 differs)")
    expected = record["sweep"]["runs"] if record["sweep"]["shard"] is None else record["runs"]
    runs = table["run"].nunique()
    if runs != expected:
        found.append(f"{runs} runs in the file, {expected} in the record")
    return found


def main(sweep_path, summary_path, measure, plot_path):
    sweep, record = load(sweep_path)
    axes = [axis["column"] for axis in record["sweep"]["axes"]]
    print(f"{record['program']} sweep: {len(sweep)} rows of {sweep['run'].nunique()} runs, "
          f"varied {', '.join(axes)}, rows kept: {record['rows']}")
    trouble = problems(sweep_path, sweep, record)
    for line in trouble:
        print("incomplete:", line)
    if trouble:
        return 1
    print("complete")

    summary, _ = load(summary_path)
    x = axes[0]
    figure, plot = plt.subplots(figsize=(6, 4))
    groups = summary.groupby(axes[1]) if len(axes) > 1 else [(None, summary)]
    for value, group in groups:
        group = group.sort_values(x)
        label = f"{axes[1]} = {value}" if value is not None else None
        plot.plot(group[x], group[measure + "_mean"], marker="o", label=label)
        plot.fill_between(group[x], group[measure + "_ci_low"], group[measure + "_ci_high"],
                          alpha=0.25)
    plot.set_xlabel(x)
    plot.set_ylabel(f"{measure} (last row of each run: mean and 95 % interval)")
    plot.set_title(record["program"])
    if len(axes) > 1:
        plot.legend()
    figure.tight_layout()
    figure.savefig(plot_path)
    print("plot:", plot_path)
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[4].strip())
    sys.exit(main(*sys.argv[1:]))
