"""tris-check on the learners' sources of tests/learners/: each with its
status and the verdict a teacher would give, at its case and line; its
--format json read back with Python's own json module; its usage errors, a
missing compiler, and its temporary folder gone after a signal.

    python3 check_learners.py TRIS_CHECK LEARNERS_DIR NAME
"""
import concurrent.futures
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

CHECK, LEARNERS, NAME = sys.argv[1], sys.argv[2], sys.argv[3]
ENGLISH = {**os.environ, "LC_ALL": "", "LC_MESSAGES": "", "LANG": "C"}

# The name of a learner: its status, and the lines its verdicts must begin
# with, the first of them the first line written. A line's "..." stands for
# what follows it, whatever that is.
LEARNERS_TABLE = {
    "library": (0, []),
    "own_main": (0, []),
    "less_equal": (1, [
        "FAIL fusion: equal heads, 5 5 | 5 5 5, the order of equal values: A[2] holds the 5 that"
        " was A[2], the library's the one that was A[4]: equal values in another order \u2014 on"
        " equal heads the library takes ad's first: ag's head goes first only if strictly less",
        "FAIL fusion: two runs of 500 random values, the order of equal values: A[15] holds ...",
        "FAIL sousTriFusion: equal values, 7 7 7 7 7 7, in A[2, 8), the order of equal values: A[2]"
        " holds the 7 that was A[2], the library's the one that was A[7]: equal values in another"
        " order \u2014 fusion alone fails too: see its cases",
    ]),
    "insertion_swaps": (1, [
        "FAIL triInsertion: equal values among others, 4 2 4 2 4 1, the order of equal values, the"
        " comparisons and the writes: triInsertion writes into the table 16 times, the library 13:"
        " each value moved up once, each key stored once",
    ]),
    "insertion_unstable": (1, [
        "FAIL triInsertion: equal values among others, 4 2 4 2 4 1, the order of equal values, the"
        " comparisons and the writes: A[1] holds the 2 that was A[3], the library's the one that was"
        " A[1]: equal values in another order \u2014 triInsertion is not stable: a key passes over a"
        " value equal to it",
    ]),
    "unsigned_long": (0, []),
    "constexpr_long": (1, [
        "skip fusion: equal heads, 5 5 | 5 5 5, the order of equal values: not checked: the sources"
        " do not build with long standing for a type that tells equal values apart, stopped by"
        " constexpr_long.cpp:9:...",
    ]),
    "rest_lost": (1, [
        "FAIL fusion: the right run used up first, 30 40 | 10 20 25: A[5] is 20, should be 30"
        " \u2014 fusion loses the rest of ag once ad is used up",
        "FAIL fusion: one and one, 2 | 1: A[3] is 1, should be 2 \u2014 fusion loses the rest of ag"
        " once ad is used up",
        "FAIL fusion: equal heads, 5 5 | 5 5 5, the order of equal values: A[5] holds the 5 that was"
        " A[5], the library's the one that was A[2]: equal values in another order",
        "FAIL sousTriFusion: the demonstration's table 3 2 5 1 4, in A[2, 7): A[4] is 2, should be 3"
        " \u2014 fusion alone fails too: see its cases",
    ]),
    "rest_of_ad": (1, [
        "FAIL fusion: the demonstration's last merge, 2 3 | 1 4 5: A[3] is 5, should be 4"
        " \u2014 fusion loses the rest of ad once ag is used up",
        "FAIL fusion: the left run used up first, 10 20 | 30 40 50: A[4] is 50, should be 30"
        " \u2014 fusion loses the rest of ad once ag is used up",
    ]),
    "merged_first": (1, [
        "FAIL sousTriFusion: the demonstration's table 3 2 5 1 4, in A[2, 7): trace line 1, in"
        " sousTriFusion(A, 2, 3): the library writes \"Sous Tri fusion\", yours \"Malloc\""
        " \u2014 a merge comes before its halves are sorted",
    ]),
    "trace_words": (1, [
        "FAIL sousTriFusion: the demonstration's table 3 2 5 1 4, in A[2, 7): trace line 1, in"
        " sousTriFusion(A, 2, 3): the library writes \"Sous Tri fusion\", yours \"Sous tri fusion\""
        " \u2014 the words differ from the library's",
    ]),
    "leak": (1, [
        "FAIL fusion: the demonstration's last merge, 2 3 | 1 4 5: 1 of its 2 tables from malloc"
        " never freed",
    ]),
    "one_past": (1, [
        "FAIL fusion: the demonstration's last merge, 2 3 | 1 4 5: touched A[5], past the end of"
        " the table of 5 values",
        "FAIL fusion: the left run used up first, 10 20 | 30 40 50: wrote A[7] = ...",
    ]),
    "endless": (1, [
        "FAIL sousTriFusion: the demonstration's table 3 2 5 1 4, in A[2, 7): endless recursion?"
        " the stack overflowed \u2014 does sousTriFusion stop on a range of fewer than two values?",
    ]),
    "endless_loop": (1, [
        "FAIL triInsertion: the demonstration's table 3 2 5 1 4: did not finish within 1 s: an"
        " endless loop?",
    ]),
    "split_up": (1, [
        "FAIL sousTriFusion: the demonstration's table 3 2 5 1 4, in A[2, 7): sousTriFusion splits"
        " [2, 7) at 5; the library at 4, first + (size - first) / 2",
    ]),
    "new_delete": (1, [
        "FAIL fusion: the demonstration's last merge, 2 3 | 1 4 5: a table from new[] released by"
        " delete: new[] goes with delete[]",
    ]),
    "insertion_stable_sort": (1, [
        "FAIL triInsertion: the demonstration's table 3 2 5 1 4: triInsertion takes memory from"
        " new: an insertion sort works in A alone",
    ]),
    "missing": (1, [
        "skip triInsertion: triInsertion is not in the sources: its cases are skipped",
    ]),
    # C learners: one file with malloc uncast and int sizes; a header of
    # their own and several files, long int and size_t; C and C++ together.
    "c_one_file": (0, []),
    "c_several": (0, []),
    "c_mixed": (0, []),
    "c_leak": (1, [
        "FAIL fusion: the demonstration's last merge, 2 3 | 1 4 5: 1 of its 2 tables from malloc"
        " never freed",
    ]),
    "c_display": (1, [
        "FAIL affichertab: the demonstration's table 3 2 5 1 4: line 1: the library's display"
        " writes \"3 \", yours \"3 2 5 1 4 \" \u2014 each value in signed decimal, then one space"
        " and a line feed, nothing else",
    ]),
    "c_less_equal": (1, [
        "FAIL fusion: equal heads, 5 5 | 5 5 5, the order of equal values: A[2] holds the 5 that"
        " was A[2], the library's the one that was A[4]: equal values in another order \u2014 on"
        " equal heads the library takes ad's first: ag's head goes first only if strictly less",
    ]),
    "c_endless": (1, [
        "FAIL sousTriFusion: the demonstration's table 3 2 5 1 4, in A[2, 7): endless recursion?"
        " the stack overflowed \u2014 does sousTriFusion stop on a range of fewer than two values?",
    ]),
    "c_underflow": (1, [
        "FAIL triInsertion: the demonstration's table 3 2 5 1 4: touched A[...",
        "FAIL triInsertion: two values, 2 1: touched A[-511], before the start of the table \u2014"
        " does an index go below 0? with an unsigned j, j >= 0 always holds",
    ]),
    "wrong_signature": (1, [
        "skip triInsertion: triInsertion is defined as `void triInsertion(int A[], int n)`"
        " (...",
    ]),
}

# Correct sources as learners write them, each of which passes every case:
# (name, the file's ending, the values' type, the indexes' type, const on
# copySousTable's first table or not, extras: "limits" uses LONG_MAX or
# numeric_limits<long>, "display" an affichertab of the learner's own with
# an int size, "main" a main of their own, "header" a header of their own).
VARIANTS = [
    ("c_long_int", ".c", "long int", "int", "", ()),
    ("c_signed_long", ".c", "signed long", "int", "const ", ()),
    ("c_unsigned", ".c", "long", "unsigned", "", ()),
    ("c_long_index", ".c", "long", "long", "", ("display",)),
    ("c_size_t", ".c", "long", "size_t", "const ", ("limits", "main", "header")),
    ("c_unsigned_long", ".c", "long", "unsigned long", "", ()),
    ("cxx_long_int", ".cpp", "long int", "std::size_t", "const ", ()),
    ("cxx_signed_long", ".cpp", "signed long", "int", "", ("header",)),
    ("cxx_long_index", ".cpp", "long", "long", "const ", ()),
    ("cxx_unsigned", ".cpp", "long", "unsigned", "", ()),
    ("cxx_limits", ".cpp", "long", "size_t", "const ", ("limits",)),
    ("cxx_display", ".cpp", "long", "int", "", ("display", "main")),
    ("cxx_unsigned_long", ".cpp", "long", "unsigned long", "", ()),
]

VARIANT = """{INCLUDES}
{DISPLAY}
void copySousTable({CONST}{V} mainT[], {V} underT[], {I} id, {I} size) {{
  for ({I} i = 0; i < size; i++) underT[i] = mainT[id + i];
}}

void fusion({V} A[], {I} first, {I} middle, {I} size) {{
  {I} n1 = middle - first;
  {I} n2 = size - middle;
  {V} *ag = {CAST}malloc(n1 * sizeof({V}));
  {V} *ad = {CAST}malloc(n2 * sizeof *ad);
  printf("Malloc\\n");
  copySousTable(A, ag, first, n1);
  copySousTable(A, ad, middle, n2);
  printf("CopySousTable\\n");
  {I} g = 0, d = 0, i = first;
  while (g < n1 && d < n2) {{
    if (ag[g] < ad[d])
      A[i++] = ag[g++];
    else
      A[i++] = ad[d++];
  }}
  while (g < n1) A[i++] = ag[g++];
  while (d < n2) A[i++] = ad[d++];
  free(ag);
  free(ad);
}}

void sousTriFusion({V} A[], {I} first, {I} size) {{
  if (size - first >= 2) {{
    {I} middle = first + (size - first) / 2;
    sousTriFusion(A, first, middle);
    sousTriFusion(A, middle, size);
    fusion(A, first, middle, size);
  }}
  printf("Sous Tri fusion\\n");
}}

void triFusion({V} A[], {I} size) {{
  sousTriFusion(A, 0, size);
  printf("Tri fusion\\n");
}}

void triInsertion({V} A[], {I} n) {{
  {LIMITS}
  for ({I} i = 1; i < n; i++) {{
    {V} cle = A[i];
    {I} j = i;
    while (j > 0 && A[j - 1] > cle) {{
      A[j] = A[j - 1];
      j--;
    }}
    A[j] = cle;
  }}
}}
{MAIN}
"""


def variant(folder, name, ext, V, I, const, extras):
    """Writes the variant's files into folder; returns their paths."""
    c = ext == ".c"
    includes = ("#include <stdio.h>\n#include <stdlib.h>\n#include <limits.h>\n" if c else
                "#include <cstdio>\n#include <cstdlib>\n#include <limits>\n#include <cstddef>\n"
                "using std::size_t;\n")
    paths = []
    if "header" in extras:
        header = os.path.join(folder, name + ".h")
        with open(header, "w") as f:
            f.write(f"#include <stddef.h>\nvoid triFusion({V} A[], {I} size);\n"
                    f"void affichertab({V} T[], int n);\n")
        includes += f'#include "{name}.h"\n'
        paths.append(header)
    display = "" if not {"display", "main"} & set(extras) else (
        f"void affichertab({V} T[], int n) {{\n"
        f"  for (int i = 0; i < n; i++) printf(\"%ld \\n\", T[i]);\n}}\n")
    main = "" if "main" not in extras else (
        f"int main(void) {{\n  {V} T[] = {{3, 2, 5, 1, 4}};\n  triFusion(T, 5);\n"
        f"  affichertab(T, 5);\n  return 0;\n}}\n")
    limits = "" if "limits" not in extras else (
        f"{V} biggest = {'LONG_MAX' if c else 'std::numeric_limits<long>::max()'};\n"
        f"  {V} smallest = {'LONG_MIN' if c else 'std::numeric_limits<long>::min()'};\n"
        f"  if (n == 0 && biggest == smallest) return;")
    path = os.path.join(folder, name + ext)
    with open(path, "w") as f:
        f.write(VARIANT.format(INCLUDES=includes, DISPLAY=display, MAIN=main, LIMITS=limits,
                               V=V, I=I, CONST=const, CAST="" if c else f"({V}*)"))
    return paths + [path]


def check_variants():
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(row[0], variant(tmp, *row)) for row in VARIANTS]
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            done = list(pool.map(lambda job: (job[0], run(job[1])), jobs))
        for (name, r), row in zip(done, VARIANTS):
            last = r.stdout.splitlines()[-1:]
            # A display of the learner's own has its 3 cases too.
            n = 63 if {"display", "main"} & set(row[5]) else 60
            expect(r.returncode == 0 and last == [f"{n} cases: {n} pass, 0 fail, 0 skipped"],
                   f"variant {name}: status {r.returncode}, {last}\n{r.stdout[:600]}{r.stderr}")


failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(args, env=ENGLISH, **kw):
    r = subprocess.run([CHECK, *args], capture_output=True, text=True, env=env, timeout=60, **kw)
    # The notice of a machine without the sandbox, which check_confined.py
    # looks for: the verdicts are the same without it.
    r.stderr = re.sub(r"\Atris-check: warning: no sandbox .*\n", "", r.stderr)
    return r


def matches(line, pattern):
    if pattern.endswith("..."):
        return line.startswith(pattern[:-3])
    return line == pattern


def sources_of(name):
    """The files of a learner: a folder's, else NAME.c, else NAME.cpp."""
    folder = os.path.join(LEARNERS, name)
    if os.path.isdir(folder):
        return [os.path.join(folder, f) for f in sorted(os.listdir(folder))]
    c = folder + ".c"
    return [c if os.path.exists(c) else folder + ".cpp"]


def check_json(name, status, text_lines):
    r = run(["--format", "json", "--seconds", "1", *sources_of(name)])
    expect(r.returncode == status, f"{name} --format json: status {r.returncode}, not {status}")
    results = json.loads(r.stdout)
    tests = results["tests"]
    expect(all(set(t) >= {"name", "score", "max_score", "output"} for t in tests),
           f"{name} json: a test lacks name, score, max_score or output")
    expect(abs(results["score"] - sum(t["score"] for t in tests)) < 1e-2,
           f"{name} json: the score is not the sum of the tests' scores")
    expect(results["max_score"] == 100 and abs(sum(t["max_score"] for t in tests) - 100) < 1e-2,
           f"{name} json: max_score is not the 100 points shared between the tests")
    fails = [line for line in text_lines if line.startswith("FAIL ")]
    failed = [t for t in tests if t["score"] == 0 and not t["output"].startswith("skip")]
    expect(len(fails) == len(failed), f"{name} json: {len(failed)} failed tests, the text {len(fails)}")
    if fails and failed:
        expect(fails[0] == "FAIL " + failed[0]["name"] + ": " + failed[0]["output"],
               f"{name} json: the first failure is {failed[0]!r}, the text's {fails[0]!r}")


def check_learner(name):
    status, verdicts = LEARNERS_TABLE[name]
    r = run(["--seconds", "1", *sources_of(name)])
    expect(r.returncode == status, f"{name}: status {r.returncode}, not {status}\n{r.stdout}{r.stderr}")
    lines = r.stdout.splitlines()
    # The learner's files are named as given; the table names them without
    # their folder.
    shown = [line.replace(LEARNERS + os.sep, "") for line in lines if not line.startswith("pass ")]
    for k, want in enumerate(verdicts):
        expect(k < len(shown) and matches(shown[k], want),
               f"{name}: verdict {k + 1} is {shown[k] if k < len(shown) else None!r}, not {want!r}")
    expect(lines and lines[-1].endswith(" skipped"), f"{name}: no summary at the end")
    if status == 0:
        expect(all(line.startswith("pass ") for line in lines[:-1]), f"{name}: not all pass")
    if name == "constexpr_long":
        expect(sum(line.startswith("skip ") for line in lines) == 9 and
               not any(line.startswith("FAIL ") for line in lines),
               f"{name}: not its 9 cases of order skipped, and the others passed")
    if name == "split_up":
        expect("FAIL triFusion: 100000 random values: sousTriFusion splits [0, 3125) at 1563; the"
               " library at 1562, first + (size - first) / 2" in lines,
               f"{name}: the split not said on the largest table")
    if name == "missing" or name == "wrong_signature":
        expect(not any(line.startswith("pass triInsertion") for line in lines),
               f"{name}: a case of the missing function passes")
    expect(r.stderr == "", f"{name}: stderr {r.stderr!r}")
    if name in ("library", "rest_lost", "missing"):
        check_json(name, status, lines)
    if name == "rest_lost":
        fr = run(["--seconds", "1", os.path.join(LEARNERS, name + ".cpp")],
                 env={**ENGLISH, "LANG": "fr_FR.UTF-8"})
        first = fr.stdout.splitlines()[0]
        expect(first == "ÉCHEC fusion : la suite de droite épuisée d'abord, 30 40 | 10 20 25 : A[5]"
               " vaut 20, devrait valoir 30 \u2014 fusion perd le reste de ag une fois ad épuisé",
               f"rest_lost in French: {first!r}")
        expect(fr.stdout.splitlines()[-1] == "60 cas : 37 réussis, 23 en échec, 0 sautés",
               f"rest_lost in French: {fr.stdout.splitlines()[-1]!r}")


def check_does_not_build():
    source = os.path.join(LEARNERS, "does_not_build.cpp")
    r = run([source])
    expect(r.returncode == 2, f"does_not_build: status {r.returncode}, not 2")
    err = r.stderr.splitlines()
    expect(err and err[0] == f"tris-check: {source}: does not build:", f"does_not_build: {err[:1]}")
    # The semicolon missing at the end of line 14, which g++ sees on line 15.
    expect(any(("does_not_build.cpp:14:" in line or "does_not_build.cpp:15:" in line)
               and "error" in line for line in err),
           f"does_not_build: the compiler's first error is not shown:\n{r.stderr}")
    expect(len(err) == 10 and re.fullmatch(r"  \(\d+ more lines\)", err[-1]),
           f"does_not_build: not the first lines of errors and the count of the others:\n{r.stderr}")
    expect(r.stdout == "", "does_not_build: a verdict on stdout")
    j = run(["--format", "json", source])
    results = json.loads(j.stdout)
    expect(j.returncode == 2 and results["score"] == 0 and len(results["tests"]) == 1,
           f"does_not_build --format json: {j.returncode} {results}")


def check_build_faults():
    """Sources that do not build or link, and compilers that fail: each said
    as the fault it is, the learner's (status 2) or the compiler's (4)."""
    c_one = os.path.join(LEARNERS, "c_one_file.c")
    library = os.path.join(LEARNERS, "library.cpp")
    twice = sources_of("c_twice")
    for args, env, status, first in [
        ([os.path.join(LEARNERS, "c_undefined.c")], {}, 2, [
            "tris-check: the sources do not link:",
            "  copySousTable is called but not defined: write `void copySousTable(const long"
            " mainT[], long underT[], size_t id, size_t size)`",
        ]),
        (twice, {}, 2, [
            "tris-check: the sources do not link:",
            f"  triInsertion is defined more than once: {twice[0]}:2 and {twice[1]}:51",
        ]),
        ([c_one], {"CC": "true"}, 4, [
            f"tris-check: the compiler true made no object of {c_one}, yet said it had"]),
        ([library], {"CXX": "true"}, 4, [
            "tris-check: the compiler true made no object of the checking main, yet said it had"]),
        ([library], {"CXX": "false"}, 4, [
            "tris-check: the compiler false failed on the checking main, which it should build:"]),
        ([c_one], {"CC": "false"}, 4, [
            f"tris-check: the compiler false failed on {c_one} without a word of why"
            " (exit status 1)"]),
    ]:
        r = run(args, env={**ENGLISH, **env})
        err = r.stderr.splitlines()
        expect(r.returncode == status and err[:len(first)] == first and r.stdout == "",
               f"build {args} {env}: {r.returncode}\n{r.stderr}")


def check_class():
    """--class on a folder of the test learners: its CSV read back by
    Python's csv module, a row a learner in the order of their names, each
    score that of the learner's own check."""
    import csv
    import io
    import shutil
    with tempfile.TemporaryDirectory() as tmp:
        folder = os.path.join(tmp, "class")
        os.makedirs(os.path.join(folder, "empty"))
        shutil.copytree(os.path.join(LEARNERS, "c_several"), os.path.join(folder, "alice"))
        with open(os.path.join(folder, "alice", "README.txt"), "w") as f:
            f.write("not a source\n")
        # bob's submission unpacked into a folder of its own.
        os.makedirs(os.path.join(folder, "bob", "tp3"))
        shutil.copy(os.path.join(LEARNERS, "c_leak.c"),
                    os.path.join(folder, "bob", "tp3", "tris.c"))
        os.makedirs(os.path.join(folder, "chloe"))
        shutil.copy(os.path.join(LEARNERS, "does_not_build.cpp"), os.path.join(folder, "chloe"))
        shutil.copy(os.path.join(LEARNERS, "split_up.cpp"), os.path.join(folder, "=dave.cpp"))
        shutil.copy(os.path.join(LEARNERS, "library.cpp"), os.path.join(folder, "eve, jr.cpp"))
        with open(os.path.join(folder, "notes.txt"), "w") as f:
            f.write("not a learner\n")
        r = subprocess.run([CHECK, "--class", folder, "-j", "4", "--points", "20"],
                           capture_output=True, env=ENGLISH, timeout=120)
        expect(r.returncode == 0, f"class: status {r.returncode}: {r.stderr!r}")
        data = r.stdout
        expect(data.startswith(b"\xef\xbb\xbf") and data.endswith(b"\r\n") and
               data.count(b"\r\n") == data.count(b"\n"), "class: not UTF-8 with CR LF rows")
        rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8"), newline="")))
        expect(rows[0] == ["learner", "score", "max_score", "copySousTable", "fusion",
                           "sousTriFusion", "triFusion", "triInsertion", "first failure"],
               f"class: header {rows[0]}")
        got = {row[0]: row for row in rows[1:]}
        expect([row[0] for row in rows[1:]] == ["'=dave.cpp", "alice", "bob", "chloe", "empty",
                                                "eve, jr.cpp"], f"class: learners {list(got)}")
        expect(all(len(row) == 9 and float(row[2]) == 20 for row in rows[1:]),
               "class: a row out of shape")
        expect(all(abs(sum(float(x) for x in row[3:8]) - float(row[1])) < 0.01 for row in rows[1:]),
               "class: the functions' points do not make a score")
        expect(got["alice"][1:] == ["20", "20", "2", "6", "4", "3", "5", ""] and
               got["eve, jr.cpp"][1] == "20", f"class: the passing learners {got['alice']}")
        expect(got["bob"][4] == "0" and got["bob"][8] == "fusion: the demonstration's last merge,"
               " 2 3 | 1 4 5: 1 of its 2 tables from malloc never freed", f"class: bob {got['bob']}")
        expect(got["chloe"][1] == "0" and "does not build" in got["chloe"][8] and
               "does_not_build.cpp:15" in got["chloe"][8], f"class: chloe {got['chloe']}")
        expect(got["'=dave.cpp"][8].startswith("sousTriFusion: the demonstration's table 3 2 5 1 4,"
                                                " in A[2, 7): sousTriFusion splits [2, 7) at 5"),
               f"class: dave {got[chr(39) + '=dave.cpp']}")
        # Each score is the learner's own check's.
        one = run(["--format", "json", "--points", "20",
                   os.path.join(folder, "bob", "tp3", "tris.c")])
        expect(abs(json.loads(one.stdout)["score"] - float(got["bob"][1])) < 1e-3,
               "class: bob's score is not that of his own check")
        progress = r.stderr.decode().splitlines()
        expect(len(progress) == 6 and all(re.fullmatch(r"tris-check: \d of 6: .+ checked", p)
                                          for p in progress), f"class: progress {progress}")
        bad = run(["--class", os.path.join(tmp, "absent")])
        expect(bad.returncode == 3 and bad.stdout == "" and bad.stderr.startswith(
            f"tris-check: '{tmp}/absent': cannot read the class's folder"), f"class absent: {bad}")


def check_memory():
    """Memory that runs out at each point of tris-check's own work before the
    build (the preloaded failing malloc): it ends with status 4 and says why,
    never by a signal, and writes on stdout a whole JSON result or nothing."""
    preload = os.environ.get("TRIS_FAILING_MALLOC", "")
    expect(os.path.exists(preload), f"memory: no failing malloc at {preload!r}")
    library = os.path.join(LEARNERS, "library.cpp")
    with tempfile.TemporaryDirectory() as tmp:
        # Up to where the compilers start, which inherit the failing malloc.
        for n in range(5, 600, 12):
            r = run(["--format", "json", library],
                    env={**ENGLISH, "TMPDIR": tmp, "LD_PRELOAD": preload,
                         "TRIS_MALLOC_SUCCEEDS": str(n)})
            last = r.stderr.splitlines()[-1:] or [""]
            # The C library itself gives up where its own work finds no
            # memory (its loader binding a function at its first call, say):
            # that is not tris-check's to say.
            if r.returncode == -signal.SIGABRT and r.stderr == "Unexpected error.\n":
                continue
            expect(r.returncode == 4 and last == ["tris-check: memory exhausted"],
                   f"memory {n}: status {r.returncode}, {r.stderr[-200:]!r}")
            if r.stdout:
                try:
                    json.loads(r.stdout)
                except ValueError:
                    expect(False, f"memory {n}: a JSON result cut short: {r.stdout[-100:]!r}")


def check_usage():
    library = os.path.join(LEARNERS, "library.cpp")
    for args, status, first in [
        ([], 3, "tris-check: no source given (tris-check --help tells the usage)"),
        (["--format", "xml", library], 3,
         "tris-check: unknown format (text, json, prairielearn, vpl or csv): 'xml'"),
        # A control byte quoted, as tris-explain quotes it.
        (["--format", "x\x1b[2Jy", library], 3,
         "tris-check: unknown format (text, json, prairielearn, vpl or csv): 'x\\x1b[2Jy'"),
        (["--points", "0", library], 3, "tris-check: not a number of points from 1 to 999999: '0'"),
        (["--visibility", "secret", library], 3,
         "tris-check: unknown visibility (visible, hidden, after_due_date or after_published):"
         " 'secret'"),
        (["--seconds", "0", library], 3, "tris-check: not a number of seconds from 1 to 60: '0'"),
        (["--frobnicate", library], 3, "tris-check: unknown option: '--frobnicate'"),
        (["--confine=maybe", library], 3,
         "tris-check: unknown confinement (try or require): 'maybe'"),
        (["", library], 3, "tris-check: argument 1 is an empty file name"),
        ([os.path.join(LEARNERS, "absent.cpp")], 3,
         f"tris-check: {os.path.join(LEARNERS, 'absent.cpp')}: cannot read it: No such file or directory"),
        ([os.path.join(LEARNERS, "c_several", "tris.h")], 3,
         "tris-check: no source among the files given, only headers"),
        ([library, os.path.join(LEARNERS, "notes.txt")], 3,
         f"tris-check: {os.path.join(LEARNERS, 'notes.txt')}: not a source of C or C++ (a name"
         " that ends in .c, .cpp, .cc, .cxx or .C) nor a header (.h, .hpp, .hh or .hxx)"),
    ]:
        r = run(args)
        expect(r.returncode == status and r.stderr.splitlines() == [first] and r.stdout == "",
               f"usage {args}: {r.returncode} {r.stderr!r}")
    # In French too, as the verdicts are.
    french = {**ENGLISH, "LANG": "fr_FR.UTF-8"}
    for args, first in [
        (["--format", "xml", library], "tris-check: format inconnu (text, json, prairielearn,"
         " vpl ou csv) : 'xml'"),
        (["--seconds"], "tris-check: '--seconds' attend une valeur"),
        ([], "tris-check: aucune source donnée (tris-check --help en dit l'usage)"),
    ]:
        r = run(args, env=french)
        expect(r.returncode == 3 and r.stderr.splitlines() == [first],
               f"usage in French {args}: {r.returncode} {r.stderr!r}")
    r = run(["--seconds"])
    expect(r.stderr == "tris-check: '--seconds' needs a value\n", f"--seconds alone: {r.stderr!r}")
    absent = os.path.join(LEARNERS, "absent.cpp")
    r = run([absent], env=french)
    expect(r.returncode == 3 and r.stderr == f"tris-check: {absent} : illisible : No such file or"
           " directory\n", f"an absent file in French: {r.stderr!r}")
    r = run([library], env={**french, "CXX": "no-such-compiler"})
    expect(r.returncode == 4 and r.stderr.startswith(
        "tris-check: aucun compilateur C++ trouvé : no-such-compiler n'est pas sur le PATH"),
        f"no compiler in French: {r.returncode} {r.stderr!r}")
    r = run([library], env={**french, "CXX": "true"})
    expect(r.returncode == 4 and r.stderr == "tris-check: le compilateur true n'a fait aucun objet"
           " pour le main de vérification, et pourtant a dit l'avoir fait\n",
           f"a compiler that makes nothing, in French: {r.returncode} {r.stderr!r}")
    missing_class = os.path.join(LEARNERS, "no-such-class")
    r = run(["--class", missing_class], env=french)
    expect(r.returncode == 3 and r.stderr == f"tris-check: '{missing_class}' : impossible de lire le"
           " dossier de la classe : No such file or directory\n",
           f"--class of no folder, in French: {r.returncode} {r.stderr!r}")
    # The help into a full device: the write error said, status 4.
    if os.path.exists("/dev/full"):
        with open("/dev/full", "w") as full:
            r = subprocess.run([CHECK, "--help"], stdout=full, stderr=subprocess.PIPE, text=True,
                               env=ENGLISH, timeout=60)
        expect(r.returncode == 4 and r.stderr == "tris-check: cannot write the help: No space"
               " left on device\n", f"--help into /dev/full: {r.returncode} {r.stderr!r}")
    r = run([library], env={**ENGLISH, "CXX": "no-such-compiler"})
    expect(r.returncode == 4 and r.stderr.startswith(
        "tris-check: no C++ compiler found: no-such-compiler is not on PATH"),
        f"no compiler: {r.returncode} {r.stderr!r}")


def check_signal():
    # Ended by SIGTERM while its learner's code runs: the process ends by
    # the signal, its temporary folder gone, its children with it.
    with tempfile.TemporaryDirectory() as tmp:
        p = subprocess.Popen([CHECK, "--seconds", "20", os.path.join(LEARNERS, "endless_loop.cpp")],
                             env={**ENGLISH, "TMPDIR": tmp}, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while time.time() < deadline:
            folders = os.listdir(tmp)
            if folders and os.path.exists(os.path.join(tmp, folders[0], "report-0")):
                break
            time.sleep(0.02)
        time.sleep(0.1)
        p.send_signal(signal.SIGTERM)
        status = p.wait(timeout=10)
        expect(status == -signal.SIGTERM, f"signal: status {status}")
        expect(os.listdir(tmp) == [], f"signal: left behind {os.listdir(tmp)}")


if NAME == "does_not_build":
    check_does_not_build()
elif NAME == "build_faults":
    check_build_faults()
elif NAME == "class":
    check_class()
elif NAME == "memory":
    check_memory()
elif NAME == "usage":
    check_usage()
elif NAME == "signal":
    check_signal()
elif NAME == "variants":
    check_variants()
else:
    check_learner(NAME)

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
