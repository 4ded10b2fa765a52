"""tris-check's results as each grading platform reads them, read back by
readers written here from the platforms' documented fields; and the set-up
scripts of docs/tris-check.md run as written, each by a stand-in for its
platform (its folders, files and variables), on a passing, a failing and a
non-building submission, and one of no source at all.

    python3 check_platforms.py TRIS_CHECK LEARNERS_DIR DOC NAME

NAME is formats, gradescope, prairielearn or vpl.
"""
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

CHECK, LEARNERS, DOC, NAME = sys.argv[1:5]
ENGLISH = {**os.environ, "LC_ALL": "", "LC_MESSAGES": "", "LANG": "C"}
# The functions' shares of the points, as docs/tris-check.md gives them.
WEIGHTS = {"copySousTable": 10, "fusion": 30, "sousTriFusion": 20, "triFusion": 15,
           "triInsertion": 25}

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def run(args, env=ENGLISH, **kw):
    return subprocess.run([CHECK, *args], capture_output=True, text=True, env=env, timeout=120,
                          **kw)


def points_of(text_lines, total):
    """The points of a text verdict, worked out from its pass lines: each
    function's share split evenly between its cases."""
    cases, passed = {}, {}
    for line in text_lines:
        m = re.match(r"(pass|FAIL|skip) (\w+): ", line)
        if not m:
            continue
        f = m.group(2)
        cases[f] = cases.get(f, 0) + 1
        passed[f] = passed.get(f, 0) + (m.group(1) == "pass")
    # A function skipped whole is one line in the text: its cases are 0 of
    # the share.
    return sum(total * WEIGHTS[f] / 100 * passed[f] / cases[f] for f in cases), cases


def read_gradescope(text, what, points=100, visibility=None):
    """Gradescope's results.json: its documented fields and their types."""
    r = json.loads(text)
    ok = isinstance(r.get("score"), (int, float)) and isinstance(r.get("tests"), list)
    expect(ok, f"{what}: no score or tests: {text[:200]}")
    if not ok:
        return r
    expect(r.get("max_score") == points, f"{what}: max_score {r.get('max_score')}")
    expect(isinstance(r.get("execution_time"), (int, float)) and r["execution_time"] >= 0,
           f"{what}: execution_time {r.get('execution_time')}")
    expect(r.get("visibility") == visibility, f"{what}: visibility {r.get('visibility')}")
    for t in r["tests"]:
        expect(isinstance(t.get("name"), str) and isinstance(t.get("output"), str) and
               isinstance(t.get("score"), (int, float)) and
               isinstance(t.get("max_score"), (int, float)) and 0 <= t["score"] <= t["max_score"]
               and t.get("status") in ("passed", "failed") and t.get("visibility") == visibility,
               f"{what}: a test out of shape: {t}")
    expect(abs(sum(t["score"] for t in r["tests"]) - r["score"]) < 0.01,
           f"{what}: the tests' scores do not make the score")
    expect(abs(sum(t["max_score"] for t in r["tests"]) - points) < 0.01,
           f"{what}: the tests' maxima do not make the points")
    return r


def read_prairielearn(text, what):
    """PrairieLearn's external grader results.json."""
    r = json.loads(text)
    expect(isinstance(r.get("gradable"), bool) and isinstance(r.get("score"), (int, float)) and
           0 <= r["score"] <= 1 and isinstance(r.get("tests"), list) and
           isinstance(r.get("message"), str), f"{what}: out of shape: {text[:200]}")
    for t in r.get("tests", []):
        expect(isinstance(t.get("name"), str) and isinstance(t.get("message"), str) and
               isinstance(t.get("points"), (int, float)) and
               isinstance(t.get("max_points"), (int, float)) and
               0 <= t["points"] <= t["max_points"], f"{what}: a test out of shape: {t}")
    if r.get("gradable") and r.get("tests"):
        got = sum(t["points"] for t in r["tests"]) / sum(t["max_points"] for t in r["tests"])
        expect(abs(got - r["score"]) < 1e-3, f"{what}: the tests' points do not make the score")
    return r


def read_vpl(text, what):
    """VPL's evaluation output: comment blocks between <|-- and --|> (a line
    that starts with - a title), Comment :=>> lines, and the last Grade :=>>
    line, which is the grade. Returns the grade and the blocks' titles."""
    grade, titles, inside = None, [], False
    for line in text.splitlines():
        if line == "<|--":
            expect(not inside, f"{what}: a block inside a block")
            inside = True
        elif line == "--|>":
            expect(inside, f"{what}: a block's end outside a block")
            inside = False
        elif inside:
            if line.startswith("-"):
                titles.append(line[1:])
            expect("--|>" not in line and "<|--" not in line, f"{what}: a mark in {line!r}")
        elif line.startswith("Grade :=>>"):
            grade = float(line[len("Grade :=>>"):])
        else:
            expect(line.startswith("Comment :=>>"), f"{what}: a stray line {line!r}")
        expect(":=>>" not in line or line.startswith(("Grade :=>>", "Comment :=>>")),
               f"{what}: a learner's text makes a mark: {line!r}")
    expect(not inside, f"{what}: a block left open")
    expect(text.rstrip("\n").splitlines()[-1].startswith("Grade :=>>"),
           f"{what}: the last line is not the grade")
    return grade, titles


def check_formats():
    rest_lost = os.path.join(LEARNERS, "rest_lost.cpp")
    french = {**ENGLISH, "LANG": "fr_FR.UTF-8"}
    vpl_env = {**ENGLISH, "VPL_GRADEMIN": "1", "VPL_GRADEMAX": "5"}
    # The runs of rest_lost, each in a format, at once.
    runs = {
        "text": ([rest_lost], ENGLISH),
        "json": (["--format", "json", "--points", "40", "--visibility", "hidden", rest_lost],
                 ENGLISH),
        "fr": (["--format", "json", rest_lost], french),
        "en": (["--format", "json", rest_lost], ENGLISH),
        "prairielearn": (["--format", "prairielearn", "--points", "40", rest_lost], ENGLISH),
        "vpl": (["--format", "vpl", "--points", "40", rest_lost], vpl_env),
    }
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        done = dict(zip(runs, pool.map(lambda job: run(job[0], env=job[1]), runs.values())))
    text = done["text"].stdout.splitlines()
    want, cases = points_of(text, 40)
    # rest_lost: 37 of 60 cases pass; its fusion loses the rest of ag.
    expect(20 < want < 40, f"rest_lost: {want} points worked out")

    g = read_gradescope(done["json"].stdout, "json rest_lost", 40, "hidden")
    expect(abs(g["score"] - want) < 0.01, f"json rest_lost: score {g['score']}, not {want}")
    for f, n in cases.items():
        mine = [t for t in g["tests"] if t["name"].startswith(f + ": ")]
        expect(len(mine) == n and abs(sum(t["max_score"] for t in mine) - 40 * WEIGHTS[f] / 100)
               < 0.01, f"json rest_lost: {f}'s tests are not its share")

    fr = read_gradescope(done["fr"].stdout, "json in French")
    en = read_gradescope(done["en"].stdout, "json in English")
    expect([t["name"] for t in fr["tests"]] == [t["name"] for t in en["tests"]],
           "json: the tests' names change with LANG")
    expect(any(t["output"].startswith("A[5] vaut 20") for t in fr["tests"]),
           "json: the outputs are not in the learner's language")

    p = read_prairielearn(done["prairielearn"].stdout, "prairielearn rest_lost")
    expect(p.get("gradable") is True and abs(p["score"] - want / 40) < 1e-3,
           f"prairielearn rest_lost: {p.get('gradable')} {p.get('score')}, not {want / 40}")

    grade, titles = read_vpl(done["vpl"].stdout, "vpl rest_lost")
    expect(grade is not None and abs(grade - (1 + 4 * want / 40)) < 1e-3,
           f"vpl rest_lost: grade {grade}, not {1 + 4 * want / 40}")
    expect([t.split(":")[0] for t in titles] == list(WEIGHTS),
           f"vpl rest_lost: blocks {titles}")
    expect(titles[1].startswith("fusion: 7 of 10 cases pass, 8.4 of 12 points"),
           f"vpl rest_lost: fusion's block {titles[1]!r}")

    # A learner's trace that writes VPL's marks cannot make a grade.
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "marks.cpp")
        with open(os.path.join(LEARNERS, "library.cpp")) as f:
            text = f.read().replace('printf("Malloc\\n");', 'printf("--|>\\nGrade :=>> 10\\n");')
        with open(source, "w") as f:
            f.write(text)
        out = run(["--format", "vpl", source]).stdout
        grade, _ = read_vpl(out, "vpl marks")
        expect(grade is not None and grade < 10, f"vpl marks: grade {grade}")

    # A submission that does not build, and a command line refused: a
    # result all the same, in each format.
    broken = os.path.join(LEARNERS, "does_not_build.cpp")
    for args, status, name in [([broken], 2, "build"), ([], 3, "tris-check"),
                               ([os.path.join(LEARNERS, "absent.c")], 3, "tris-check")]:
        r = run(["--format", "json", *args])
        g = read_gradescope(r.stdout, f"json {args}")
        expect(r.returncode == status and g["score"] == 0 and [t["name"] for t in g["tests"]] ==
               [name], f"json {args}: {r.returncode} {g}")
        r = run(["--format", "prairielearn", *args])
        p = read_prairielearn(r.stdout, f"prairielearn {args}")
        expect(r.returncode == status and p.get("gradable") is False and p["message"],
               f"prairielearn {args}: {r.returncode} {p}")
        r = run(["--format", "vpl", *args], env=vpl_env)
        grade, titles = read_vpl(r.stdout, f"vpl {args}")
        expect(r.returncode == status and grade == 1 and titles, f"vpl {args}: {r.stdout}")
    r = run(["--format", "json", broken])
    expect("does_not_build.cpp:15" in json.loads(r.stdout)["tests"][0]["output"],
           "json: a build failure's test lacks the compiler's lines")
    r = run(["--format", "json", "--seconds", "99", rest_lost])
    expect(r.returncode == 3 and json.loads(r.stdout)["tests"][0]["output"] ==
           "not a number of seconds from 1 to 60: '99'", f"json --seconds 99: {r.stdout}")


# The submissions each stand-in grades: a file name and where it comes from.
SUBMISSIONS = {
    "passing": [("-tris.c", "c_one_file.c")],
    "failing": [("tris.c", "c_leak.c")],
    "not building": [("tris.cpp", "does_not_build.cpp")],
    "no source": [("notes.txt", None)],
}


def script(comment):
    """The fenced script of the doc whose second line is comment."""
    with open(DOC) as f:
        doc = f.read()
    for block in re.findall(r"```sh\n(.*?)```", doc, re.S):
        lines = block.splitlines()
        if len(lines) > 1 and lines[1] == comment:
            return block
    raise SystemExit(f"no script {comment!r} in {DOC}")


def submit(folder, which):
    os.makedirs(folder, exist_ok=True)
    for name, source in SUBMISSIONS[which]:
        if source is None:
            with open(os.path.join(folder, name), "w") as f:
                f.write("not a source\n")
        else:
            shutil.copy(os.path.join(LEARNERS, source), os.path.join(folder, name))


def platform_env(tmp):
    """tris-check on PATH, as the package installs it, and an apt-get that
    only says what it was asked."""
    bin_dir = os.path.join(tmp, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    os.symlink(os.path.abspath(CHECK), os.path.join(bin_dir, "tris-check"))
    with open(os.path.join(bin_dir, "apt-get"), "w") as f:
        f.write(f'#!/bin/sh\necho "$@" >> {tmp}/apt-get.log\n')
    os.chmod(os.path.join(bin_dir, "apt-get"), 0o755)
    return {**ENGLISH, "PATH": bin_dir + os.pathsep + os.environ["PATH"]}


def run_script(text, root, cwd, env):
    """A script as written, its platform's folders under root."""
    path = os.path.join(root, "script.sh")
    with open(path, "w") as f:
        f.write(text.replace("/autograder/", root + "/autograder/").replace(
            "/grade/", root + "/grade/"))
    return subprocess.run(["sh", path], cwd=cwd, env=env, capture_output=True, text=True,
                          timeout=120)


def expect_graded(which, score_of_100, gradable, what):
    if which == "passing":
        expect(gradable and abs(score_of_100 - 100) < 1e-6, f"{what}: {score_of_100}")
    elif which == "failing":
        expect(gradable and 0 < score_of_100 < 100, f"{what}: {score_of_100}")
    else:
        expect(not gradable and score_of_100 == 0, f"{what}: {score_of_100} {gradable}")


def check_gradescope():
    setup = script("# Gradescope: /autograder/source/setup.sh")
    autograder = script("# Gradescope: /autograder/run_autograder")
    for which in SUBMISSIONS:
        with tempfile.TemporaryDirectory() as tmp:
            env = platform_env(tmp)
            for folder in ("source", "submission", "results"):
                os.makedirs(os.path.join(tmp, "autograder", folder))
            # The packages as the autograder's zip holds them.
            for deb in ("libtris2_2.2.0_amd64.deb", "tris_2.2.0_amd64.deb"):
                open(os.path.join(tmp, "autograder", "source", deb), "w").close()
            r = run_script(setup, tmp, "/", env)
            with open(os.path.join(tmp, "apt-get.log")) as f:
                asked = f.read().split()
            expect(r.returncode == 0 and {"./libtris2_2.2.0_amd64.deb", "./tris_2.2.0_amd64.deb",
                                          "g++", "gcc"} <= set(asked),
                   f"gradescope setup.sh: {asked}")
            submit(os.path.join(tmp, "autograder", "submission"), which)
            r = run_script(autograder, tmp, "/", env)
            expect(r.returncode == 0, f"gradescope {which}: run_autograder {r.returncode}")
            with open(os.path.join(tmp, "autograder", "results", "results.json")) as f:
                g = read_gradescope(f.read(), f"gradescope {which}")
            built = which in ("passing", "failing")
            expect_graded(which, g.get("score", -1), built, f"gradescope {which}")


def check_prairielearn():
    grader = script("# PrairieLearn: /grade/serverFilesCourse/tris_grader.sh")
    for which in SUBMISSIONS:
        with tempfile.TemporaryDirectory() as tmp:
            env = platform_env(tmp)
            submit(os.path.join(tmp, "grade", "student"), which)
            r = run_script(grader, tmp, "/", env)
            expect(r.returncode == 0, f"prairielearn {which}: {r.returncode}")
            with open(os.path.join(tmp, "grade", "results", "results.json")) as f:
                p = read_prairielearn(f.read(), f"prairielearn {which}")
            expect_graded(which, 100 * p.get("score", -1), p.get("gradable"),
                          f"prairielearn {which}")
            if which == "not building":
                expect("tris.cpp:15" in p["message"], f"prairielearn: {p['message']!r}")


def check_vpl():
    for which in SUBMISSIONS:
        for name, low, high in [("vpl_evaluate.sh", 2, 7), ("vpl_run.sh", 0, 10)]:
            with tempfile.TemporaryDirectory() as tmp:
                env = platform_env(tmp)
                work = os.path.join(tmp, "work")
                submit(work, which)
                with open(os.path.join(work, "vpl_environment.sh"), "w") as f:
                    f.write(f"export VPL_GRADEMIN={low}\nexport VPL_GRADEMAX={high}\n"
                            f"export VPL_SUBFILES='{' '.join(n for n, _ in SUBMISSIONS[which])}'\n")
                r = run_script(script("# Moodle VPL: " + name), tmp, work, env)
                execution = os.path.join(work, "vpl_execution")
                expect(r.returncode == 0 and os.access(execution, os.X_OK),
                       f"vpl {which} {name}: no vpl_execution")
                if not os.access(execution, os.X_OK):
                    continue
                out = subprocess.run([execution], cwd=work, env=env, capture_output=True,
                                     text=True, timeout=120).stdout
                if name == "vpl_run.sh":
                    built = which in ("passing", "failing")
                    expect(not built or re.search(r"\d+ cases: \d+ pass", out),
                           f"vpl_run.sh {which}: {out[-300:]!r}")
                    continue
                grade, _ = read_vpl(out, f"vpl {which}")
                built = which in ("passing", "failing")
                expect_graded(which, None if grade is None else 100 * (grade - low) / (high - low),
                              built, f"vpl {which}")


{"formats": check_formats, "gradescope": check_gradescope, "prairielearn": check_prairielearn,
 "vpl": check_vpl}[NAME]()
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
