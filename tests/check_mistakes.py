"""The mistakes' runs against the library's, read from tris-explain's JSON
steps with Python's own json module: for each mistake and each table, the
first step where the two runs differ (the event, its indexes, or the table
after it), worked out here, is where the mistake's description says it is,
and, for the mistakes that need them, never on a table without the values
that make the mistake show. The library's tables are replayed here from its
steps; a mistake's run gives its table at every step. The mistakes are
those of the mistakes.json that TRIS_MISTAKES names, as the build reads
them from mistakes/mistakes.txt.

    TRIS_MISTAKES=mistakes.json python3 check_mistakes.py TRIS_EXPLAIN
"""
import json
import os
import random
import subprocess
import sys

EXPLAIN = sys.argv[1]
LONG_MIN = -(2**63)
LONG_MAX = 2**63 - 1
with open(os.environ["TRIS_MISTAKES"], encoding="utf-8") as listed:
    SORT = {m["name"]: m["sort"] for m in json.load(listed)["mistakes"]}
LABELS = ("mistake", "values", "work")


def steps_of(args):
    out = subprocess.run([EXPLAIN, "-f", "json", *args], capture_output=True, check=True,
                         text=True).stdout
    return [json.loads(line) for line in out.split("\n")[:-1]]


LIBRARY = {}


def library(values, sort):
    key = (tuple(values), sort)
    if key not in LIBRARY:
        LIBRARY[key] = replay(values, sort)
    return LIBRARY[key]


def replay(values, sort):
    """The library's steps, each with the table after it and, for a merge's
    element, the heads it chose between, replayed by the sort's rules."""
    lines = steps_of(["-s", sort, "--", *map(str, values)])
    table = list(lines[0]["values"])
    runs, cle, replayed = None, None, []
    for step in lines[1:-1]:
        event = step["event"]
        heads = None
        if event == "mergeStarted":
            first, middle, size = step["first"], step["middle"], step["size"]
            runs = {"left": table[first:middle], "right": table[middle:size], "taken": [0, 0]}
        elif event == "elementMerged":
            left, right = runs["left"], runs["right"]
            tl, tr = runs["taken"]
            heads = (left[tl] if tl < len(left) else None, right[tr] if tr < len(right) else None)
            table[step["i"]] = runs[step["run"]][step["from"]]
            runs["taken"][0 if step["run"] == "left" else 1] += 1
        elif event == "keyTaken":
            cle = step["cle"]
        elif event == "keyMoved":
            table[step["j"] + 1] = table[step["j"]]
        elif event == "keyStored":
            table[step["to"]] = cle
        replayed.append((step, list(table), heads))
    assert table == lines[-1]["values"], "the replay ends on the library's sorted table"
    return replayed


def mistake(name, values):
    lines = steps_of(["--mistake", name, "--", *map(str, values)])
    for line in lines:
        assert line["mistake"] == name, line
    assert lines[0]["sort"] == SORT[name] and lines[0]["values"] == values, lines[0]
    for step in lines[1:-1]:
        assert len(step["values"]) == len(values), step
    if len(lines) > 2:
        assert lines[-1]["values"] == lines[-2]["values"], "the end holds the last step's table"
    return [({k: v for k, v in s.items() if k not in LABELS}, s["values"]) for s in lines[1:-1]]


def first_difference(ours, theirs):
    """The index of the first step that differs, or None."""
    for k in range(max(len(ours), len(theirs))):
        if k >= len(ours) or k >= len(theirs):
            return k
        if ours[k][0] != theirs[k][0] or ours[k][1] != theirs[k][1]:
            return k
    return None


def first(steps, test):
    return next((k for k, s in enumerate(steps) if test(k, s)), None)


def expected(name, values, lib):
    """Where the mistake's run first departs, from the library's steps alone,
    as its description says."""
    ev = lambda s: s[0]["event"]  # noqa: E731
    n = len(values)
    if name == "stable-merge":  # the first merge of equal heads
        return first(lib, lambda k, s: ev(s) == "elementMerged" and s[2][0] == s[2][1])
    if name == "rest-dropped":  # the first element written with one run used up
        return first(lib, lambda k, s: ev(s) == "elementMerged" and None in s[2])
    if name == "merged-before-sorted":  # the call after the first range to split
        k = first(lib, lambda k, s: ev(s) == "rangeStarted"
                  and s[0]["size"] - s[0]["first"] >= 2)
        return None if k is None else k + 1
    if name == "concatenated":  # the first right head taken while the left has one
        return first(lib, lambda k, s: ev(s) == "elementMerged" and s[0]["run"] == "right"
                     and s[2][0] is not None)
    if name == "split-one-off":  # the left half of the first odd range to split
        k = first(lib, lambda k, s: ev(s) == "rangeStarted"
                  and s[0]["size"] - s[0]["first"] >= 3 and (s[0]["size"] - s[0]["first"]) % 2)
        return None if k is None else k + 1
    if name == "right-copied-early":  # the first element that the doubled value changes
        return "first merge"
    if name == "swap-down":  # the first move: the key is already in A[j]
        return first(lib, lambda k, s: ev(s) == "keyMoved")
    if name == "past-equal-values":  # the step after the first key compared with its equal
        k = first(lib, lambda k, s: ev(s) == "keyCompared"
                  and lib[k - 1][1][s[0]["j"]] == s[0]["cle"])
        return None if k is None else k + 1
    if name == "last-key-skipped":  # the last key, never taken
        return first(lib, lambda k, s: ev(s) == "keyTaken" and s[0]["i"] == n - 1)
    if name == "compared-with-next":  # a key's second move
        return first(lib, lambda k, s: ev(s) == "keyMoved" and lib[k - 2][0]["event"] == "keyMoved")
    raise AssertionError("no expectation for " + name)


def check(name, values):
    lib = library(values, SORT[name])
    ours = mistake(name, values)
    theirs = [(s[0], s[1]) for s in lib]
    got = first_difference(ours, theirs)
    want = expected(name, values, lib)
    if want == "first merge":
        # Within the first merge whose right run, copied from one place
        # early, is not the same values: at one of its elements, and at its
        # end the left run's last value is there twice, the right run's last
        # one lost.
        for k, (s, before, _) in enumerate(lib):
            if s["event"] != "mergeStarted":
                continue
            if len(set(before[s["middle"] - 1:s["size"]])) > 1:
                break
        else:
            assert got is None, f"{name} {values}: departs at {got}, no merge to change"
            return None
        done = next(j for j in range(k, len(lib)) if lib[j][0]["event"] == "mergeDone")
        assert got is not None and k < got <= done, (name, values, got, k, done)
        assert lib[got][0]["event"] == "elementMerged", (name, values, got)
        counted = sorted(ours[done][1][s["first"]:s["size"]])
        merged = sorted(before[s["first"]:s["middle"]] + before[s["middle"] - 1:s["size"] - 1])
        assert counted == merged, (name, values, counted, merged)
        return got
    assert got == want, f"{name} on {values}: first departs at step {got}, expected {want}"
    return got


def main():
    rng = random.Random(33)
    tables = [[], [7], [2, 1], [1, 2], [4, 4], [5, 3, 5, 1, 3, 8, 5], [3, 2, 5, 1, 4],
              [LONG_MAX, LONG_MIN, 0, LONG_MIN, LONG_MAX], [1, 1, 1, 1, 1],
              list(range(8, 0, -1)), list(range(1, 10))]
    tables += [[rng.randint(-5, 5) for _ in range(rng.randint(0, 20))] for _ in range(6)]
    distinct = [[3, 1, 2], list(range(16, 0, -1)), [9, -4, 7, 0, 2, 11, -8]]
    powers_of_two = [[4, 3, 2, 1], [5, 5, 1, 8, 2, 2, 7, 0], [1, 2]]
    for name in SORT:
        for values in tables:
            check(name, values)
    # The mistakes that show only on equal values, or on odd lengths, never
    # show without them.
    for values in distinct:
        for name in ("stable-merge", "past-equal-values"):
            assert check(name, values) is None, (name, values)
    for values in powers_of_two:
        assert check("split-one-off", values) is None, values
    # Where each first departs on the table of docs/teaching.md, from step 1
    # after the start line.
    table = [5, 3, 5, 1, 3, 8, 5]
    shown = {name: check(name, table) for name in SORT}
    want = {"stable-merge": 25, "rest-dropped": 17, "merged-before-sorted": 2,
            "concatenated": 24, "split-one-off": 2, "right-copied-early": 16,
            "swap-down": 3, "past-equal-values": 8, "last-key-skipped": 31,
            "compared-with-next": 14}
    got = {name: (k + 1 if k is not None else None) for name, k in shown.items()}
    assert got == want, got
    print("mistakes: each departs where its description says")


main()
