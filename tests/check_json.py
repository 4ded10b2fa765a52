"""tris-explain --format=json, read with Python's own json module: every line
one object, the events in the order the sort makes them, values exact, the
trace lines those of --format=trace, and each merge writing each index of its
range once, from the element of the run it names. With a second program,
tris-explain whose sort gets no scratch table, every merge is done in place
and says so, with the merged values.

    python3 check_json.py TRIS_EXPLAIN [TRIS_EXPLAIN_WITHOUT_SCRATCH]
"""
import json
import random
import subprocess
import sys

EXPLAIN = sys.argv[1]
WITHOUT_SCRATCH = sys.argv[2] if len(sys.argv) > 2 else None
LONG_MIN = -(2**63)
LONG_MAX = 2**63 - 1


def run(args, program=EXPLAIN):
    return subprocess.run([program, *args], capture_output=True, check=True, text=True).stdout


def work(values, sort, in_place):
    """The counts of the end line, from a sort written here: the values
    compared, the stores into A, the copies to ag and ad, the scratch tables
    had, the insertion sort's moves, and the trace lines."""
    n = len(values)
    counts = dict(comparisons=0, writes=0, copies=0, allocations=0, moves=0, traceLines=0)
    if sort == "insertion":
        table = list(values)
        for i in range(1, n):
            cle, j = table[i], i - 1
            while j >= 0:
                counts["comparisons"] += 1
                if not cle < table[j]:
                    break
                table[j + 1] = table[j]
                counts["moves"] += 1
                counts["writes"] += 1
                j -= 1
            table[j + 1] = cle
            counts["writes"] += 1
        return counts

    def merge_sort(t):
        if len(t) < 2:
            counts["traceLines"] += 1
            return t
        left, right = merge_sort(t[:len(t) // 2]), merge_sort(t[len(t) // 2:])
        counts["traceLines"] += 3
        if in_place:
            return sorted(t)
        counts["allocations"] += 2
        counts["copies"] += len(t)
        out = []
        while left and right:
            counts["comparisons"] += 1
            out.append(left.pop(0) if left[0] < right[0] else right.pop(0))
        counts["writes"] += len(t)
        return out + left + right

    merge_sort(list(values))
    counts["traceLines"] += 1
    return counts


def check(values, sort, program=EXPLAIN):
    args = ["-s", sort, "--", *map(str, values)]
    in_place = program != EXPLAIN
    out = run(["-f", "json", *args], program)
    assert out.endswith("\n"), "the last line ends with a line feed"
    events = [json.loads(line) for line in out.split("\n")[:-1]]
    assert all(isinstance(e, dict) for e in events)
    start, end, steps = events[0], events[-1], events[1:-1]
    assert start == {"event": "start", "sort": sort, "values": values}, start
    assert end == {"event": "end", "values": sorted(values),
                   "counts": work(values, sort, in_place)}, (end, work(values, sort, in_place))

    table = list(values)
    calls, merge, trace = [], None, []
    members = {
        "rangeStarted": {"first", "size"}, "rangeSorted": {"first", "size"},
        "mergeStarted": {"first", "middle", "size"}, "mergeDone": {"first", "middle", "size"},
        "elementMerged": {"i", "run", "from"}, "traceLine": {"line"},
        "keyInserted": {"n", "i", "cle", "to"},
        "mergedInPlace": {"first", "middle", "size", "values"},
        "keyTaken": {"i", "cle"}, "keyCompared": {"i", "j", "cle"}, "keyMoved": {"i", "j"},
        "keyStored": {"i", "to", "cle"},
    }
    key = None
    seen = {name: 0 for name in members}
    for e in steps:
        name = e["event"]
        assert set(e) == members[name] | {"event"}, e
        seen[name] += 1
        if name == "rangeStarted":
            calls.append((e["first"], e["size"]))
        elif name == "rangeSorted":
            assert calls.pop() == (e["first"], e["size"])
            assert table[e["first"]:e["size"]] == sorted(table[e["first"]:e["size"]])
        elif name == "mergeStarted":
            f, m, s = e["first"], e["middle"], e["size"]
            merge = {"left": table[f:m], "right": table[m:s], "next": f, "taken": {"left": 0, "right": 0},
                     "range": (f, m, s), "lines": len(trace)}
        elif name == "elementMerged":
            # Each index once, in order; each run's elements in their order.
            assert e["i"] == merge["next"], e
            assert e["from"] == merge["taken"][e["run"]], e
            table[e["i"]] = merge[e["run"]][e["from"]]
            merge["next"] += 1
            merge["taken"][e["run"]] += 1
        elif name == "mergedInPlace":
            # Before the merge's trace lines, its whole range at once.
            f, s = e["first"], e["size"]
            assert (f, e["middle"], s) == merge["range"] and len(trace) == merge["lines"], e
            assert e["values"] == sorted(merge["left"] + merge["right"]), e
            table[f:s] = e["values"]
            merge["next"] = s
        elif name == "mergeDone":
            assert merge["next"] == e["size"], "every element of the range was merged"
            merge = None
        elif name == "traceLine":
            trace.append(e["line"])
        elif name == "keyTaken":
            assert key is None and e["cle"] == table[e["i"]], e
            key = {"i": e["i"], "cle": e["cle"], "hole": e["i"], "compared": None}
        elif name == "keyCompared":
            # A[j], just below the hole, against cle.
            assert (e["i"], e["cle"]) == (key["i"], key["cle"]) and e["j"] == key["hole"] - 1, e
            key["compared"] = e["j"]
        elif name == "keyMoved":
            assert e["j"] == key["compared"] == key["hole"] - 1 and key["cle"] < table[e["j"]], e
            table[e["j"] + 1] = table[e["j"]]
            key["hole"] = e["j"]
        elif name == "keyStored":
            # Where the last comparison said stop, or at 0 with no comparison.
            to = e["to"]
            assert to == key["hole"] and e["cle"] == key["cle"], e
            assert (to == 0 and key["compared"] in (None, 0)) or (key["compared"] == to - 1 and
                                                                  table[to - 1] <= key["cle"]), e
            table[to] = key["cle"]
        elif name == "keyInserted":
            assert (e["i"], e["cle"], e["to"], e["n"]) == (key["i"], key["cle"], key["hole"], len(values))
            assert table[:e["i"] + 1] == sorted(table[:e["i"] + 1])
            key = None
    assert table == sorted(values), "the steps lead to the sorted table"
    assert not calls and merge is None
    merges = len(values) - 1 if sort == "merge" and values else 0
    assert seen["mergedInPlace"] == (merges if in_place else 0), seen
    assert in_place is False or seen["elementMerged"] == 0, seen

    # The trace format: the values, an empty line, the trace, the values.
    expected = run(["-f", "trace", *args], program).split("\n")[len(values) + 1:-(len(values) + 1)]
    assert trace == expected, (trace[:5], expected[:5])


random.seed(7)
tables = [[], [0], [2, 1], [3, 2, 5, 1, 4], [LONG_MIN, LONG_MAX, 0, -1, LONG_MAX, LONG_MIN],
          [5] * 9, list(range(40, 0, -1)), list(range(33))]
tables += [[random.randint(LONG_MIN, LONG_MAX) for _ in range(n)] for n in (7, 64, 257)]
tables += [[random.randint(-3, 3) for _ in range(n)] for n in (10, 100)]
programs = [EXPLAIN] + ([WITHOUT_SCRATCH] if WITHOUT_SCRATCH else [])
for program in programs:
    for values in tables:
        for sort in ("merge", "insertion"):
            check(values, sort, program)
print(f"{len(tables) * 2 * len(programs)} tables checked")
