"""How fast tris-check answers a C course: one C learner's file, every case,
against the time its compiles take alone; and a class of 30 learners (15 in
C, 15 in C++, made of tests/learners' sources) with --class -j 8. Each the
median of 5 runs. Printed, never asserted. The goals: a learner's file
within 1.5 s of its compiles, the class within 10 s.

    python3 bench/check.py build/check/tris-check tests/learners
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

CHECK, LEARNERS = sys.argv[1], sys.argv[2]
CC = os.environ.get("CC", "cc")
CXX = os.environ.get("CXX", "c++")


def timed(args, **kw):
    start = time.monotonic()
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False, **kw)
    return time.monotonic() - start


def median(args, **kw):
    return statistics.median(timed(args, **kw) for _ in range(5))


source = os.path.join(LEARNERS, "c_one_file.c")
with tempfile.TemporaryDirectory() as tmp:
    # The compiles tris-check makes of a C learner's file, alone: the source
    # as C, and as C++ for the equal-values build, one after the other.
    compiles = median(["sh", "-c", f'{CC} -std=gnu11 -O0 -w -c "$1" -o "$2/a.o" && '
                       f'{CXX} -x c++ -fpermissive -O0 -w -c "$1" -o "$2/b.o"', "sh", source, tmp])
    whole = median([CHECK, source])
    print(f"one C learner's file (c_one_file.c), every case: {whole:.2f} s; its two compiles "
          f"alone {compiles:.2f} s; the rest {whole - compiles:.2f} s (goal: within 1.5 s)")

    c_learners = ["c_one_file.c", "c_leak.c", "c_less_equal.c", "c_endless.c", "c_underflow.c",
                  "c_undefined.c"]
    cxx_learners = ["library.cpp", "rest_lost.cpp", "leak.cpp", "less_equal.cpp",
                    "merged_first.cpp", "split_up.cpp", "new_delete.cpp", "own_main.cpp"]
    folder = os.path.join(tmp, "class")
    os.makedirs(folder)
    for n in range(15):
        name = cxx_learners[n % len(cxx_learners)]
        shutil.copy(os.path.join(LEARNERS, name), os.path.join(folder, f"cxx{n:02}.cpp"))
        if n == 14:
            shutil.copytree(os.path.join(LEARNERS, "c_several"), os.path.join(folder, f"c{n:02}"))
            continue
        name = c_learners[n % len(c_learners)]
        os.makedirs(os.path.join(folder, f"c{n:02}"))
        shutil.copy(os.path.join(LEARNERS, name), os.path.join(folder, f"c{n:02}", name))
    whole = median([CHECK, "--class", folder, "-j", "8"])
    print(f"a class of 30 learners (15 in C, 15 in C++), --class -j 8: {whole:.2f} s "
          f"(goal: within 10 s)")
