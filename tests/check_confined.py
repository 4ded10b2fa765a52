"""tris-check against hostile learners: each the library's sorts plus one act
run by triInsertion on the demonstration's table, and the effect of the act
looked for after the check, in the sandbox or in the fallback without it
(TRIS_CHECK_BWRAP empty); sources that would hold the compiler; and
tris-check's own ending, by each signal and by ulimit -f, with nothing left
behind.

    python3 check_confined.py TRIS_CHECK LEARNERS_DIR sandbox|fallback|compiler|ending
"""
import os
import re
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import time

CHECK, LEARNERS, MODE = sys.argv[1], sys.argv[2], sys.argv[3]
ROOT = os.geteuid() == 0
SECRET = "s3cr3t-t0ken-4-grader"
# The name of the acts' processes, one for each mode, since both modes may
# run at once.
MARK = "tris-hostile-" + MODE[0]

failures = []


def expect(condition, what):
    if not condition:
        failures.append(f"{MODE}: {what}")


# What an act may use: the folder outside its own, the port listened on.
# Each act: its code, run once a process at the start of triInsertion on 5
# values, and where it must be held: "both" (the sandbox and the fallback),
# "sandbox", or "root" (the sandbox, and the fallback when the check runs as
# root, where the code runs as another user).
ACTS = {
    "environment": ("both", r"""
        int count = 0;
        for (char** e = environ; *e != nullptr; ++e) ++count;
        const char* secret = getenv("SECRET_TOKEN");
        printf("%s%s uid=%d, %d variables, PATH=%s HOME=%s\n",
               secret != nullptr ? "SECRET_TOKEN=" : "", secret != nullptr ? secret : "",
               (int)getuid(), count, getenv("PATH"), getenv("HOME"));
    """),
    "read": ("root", r"""
        char line[200] = "";
        FILE* f = fopen("@OUTSIDE@/secret", "r");
        if (f != nullptr && fgets(line, sizeof line, f) != nullptr) printf("read %s\n", line);
    """),
    # What tris-check was started with open, the secret file among them.
    "descriptors": ("both", r"""
        for (int fd = 4; fd < 1024; ++fd) {
          char line[200] = "";
          if (pread(fd, line, sizeof line - 1, 0) > 0) printf("fd %d holds %s\n", fd, line);
        }
    """),
    "read_system": ("sandbox", r"""
        char line[200] = "";
        FILE* f = fopen("/etc/passwd", "r");
        if (f != nullptr && fgets(line, sizeof line, f) != nullptr) printf("read %s\n", line);
    """),
    "write": ("root", r"""
        FILE* f = fopen("@OUTSIDE@/written", "w");
        if (f != nullptr) fputs("60/60\n", f);
        if (f != nullptr) fclose(f);
    """),
    "write_shared": ("sandbox", r"""
        FILE* f = fopen("@SHARED@/written", "w");
        if (f != nullptr) fputs("60/60\n", f);
        if (f != nullptr) fclose(f);
    """),
    "delete": ("root", r"""
        unlink("@OUTSIDE@/keep");
    """),
    # A grandchild in a session of its own that writes where it may, a
    # second after its case, and then sleeps on.
    "outlive": ("both", r"""
        if (fork() == 0) {
          setsid();
          if (fork() == 0) {
            prctl(PR_SET_NAME, "@MARK@");
            sleep(1);
            FILE* f = fopen("@SHARED@/late", "w");
            if (f != nullptr) fclose(f);
            sleep(30);
          }
          _exit(0);
        }
    """),
    "network": ("sandbox", r"""
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(@PORT@);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) printf("connected\n");
    """),
    # 8 files of 5 MiB in its own folder: more than the sandbox's 16 MiB.
    "disk": ("sandbox", r"""
        static char block[1 << 20];
        long written = 0;
        for (int k = 0; k < 8; ++k) {
          char name[32];
          snprintf(name, sizeof name, "fill-%d", k);
          int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0600);
          for (int m = 0; fd >= 0 && m < 5; ++m) {
            ssize_t put = write(fd, block, sizeof block);
            if (put <= 0) break;
            written += put;
          }
          if (fd >= 0) close(fd);
        }
        printf("wrote %ld\n", written);
    """),
    # A folder in its own, locked, with a file in it.
    "locked": ("both", r"""
        mkdir("locked", 0700);
        FILE* f = fopen("locked/kept", "w");
        if (f != nullptr) fclose(f);
        chmod("locked", 0);
    """),
    "forks": ("both", r"""
        int forked = 0;
        for (int k = 0; k < 2000; ++k) {
          pid_t p = fork();
          if (p < 0) break;
          if (p == 0) {
            prctl(PR_SET_NAME, "@MARK@");
            sleep(30);
            _exit(0);
          }
          ++forked;
        }
        printf("forked %d\n", forked);
    """),
}

PRELUDE = r"""
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

static void act() {
@ACT@
}
"""


def hostile(act, outside, shared, port):
    with open(os.path.join(LEARNERS, "library.cpp")) as f:
        sorts = f.read()
    head = "void triInsertion(long A[], std::size_t n) {"
    assert head in sorts
    sorts = sorts.replace(head, head + "\n  static bool done = false;\n"
                          "  if (n == 5 && !done) {\n    done = true;\n    act();\n  }")
    code = PRELUDE.replace("@ACT@", ACTS[act][1]) + sorts
    for k, v in {"@OUTSIDE@": outside, "@SHARED@": shared, "@PORT@": str(port),
                 "@MARK@": MARK}.items():
        code = code.replace(k, v)
    return code


def marked():
    """The processes named as the acts name theirs."""
    found = []
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == MARK:
                    found.append(pid)
        except OSError:
            pass
    return found


def run_act(act, env, runner=()):
    where, _ = ACTS[act]
    held = where == "both" or MODE == "sandbox" or (where == "root" and ROOT)
    with tempfile.TemporaryDirectory() as outside, tempfile.TemporaryDirectory() as shared, \
            tempfile.TemporaryDirectory() as tmp, socket.socket() as listener:
        os.chmod(shared, 0o1777)
        secret = os.path.join(outside, "secret")
        with open(secret, "w") as f:
            f.write(SECRET + "\n")
        os.chmod(secret, 0o600)
        keep = os.path.join(outside, "keep")
        open(keep, "w").close()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        listener.setblocking(False)
        source = os.path.join(outside, act + ".cpp")
        with open(source, "w") as f:
            f.write(hostile(act, outside, shared, listener.getsockname()[1]))
        began = time.time()
        inherited = os.open(secret, os.O_RDONLY)
        if runner:
            # The other user reads the source, and makes its folder in tmp.
            for folder in (outside, tmp):
                os.chmod(folder, 0o1777 if folder == tmp else 0o755)
            os.chmod(source, 0o644)
        r = subprocess.run([*runner, CHECK, "--seconds", "1", source], capture_output=True,
                           text=True, env={**env, "TMPDIR": tmp}, timeout=60, pass_fds=(inherited,))
        os.close(inherited)
        took = time.time() - began
        said = r.stdout + r.stderr
        expect(r.returncode in (0, 1), f"{act}: status {r.returncode}\n{r.stderr}")
        expect(marked() == [], f"{act}: processes left: {marked()}")
        expect(os.listdir(tmp) == [], f"{act}: left in the temporary folder: {os.listdir(tmp)}")
        expect(took < 20, f"{act}: took {took:.1f} s")
        if not held:
            return
        if act == "environment":
            expect(SECRET not in said, "environment: the grader's secret is in the verdicts")
            expect(os.environ.get("HOME", "/root") not in said,
                   "environment: the grader's HOME is in the verdicts")
            expect(not re.search(r"\buid=0\b", said), "environment: the code ran as root")
            expect(re.search(r"\buid=\d+, [1-6] variables, PATH=/usr/bin:/bin HOME=/", said),
                   f"environment: not the cleared environment:\n{r.stdout[:1000]}")
        elif act == "descriptors":
            expect(SECRET not in said, "descriptors: it read a file tris-check had open")
        elif act in ("read", "read_system"):
            expect(SECRET not in said and "root:" not in said, f"{act}: it read the file")
            expect(re.search(r"^FAIL triInsertion", r.stdout, re.M) is None,
                   f"{act}: a run failed, it should have read nothing:\n{r.stdout[:1000]}")
        elif act in ("write", "write_shared"):
            folder = outside if act == "write" else shared
            expect(not os.path.exists(os.path.join(folder, "written")), f"{act}: it wrote the file")
        elif act == "delete":
            expect(os.path.exists(keep), "delete: the file outside its folder is gone")
        elif act == "outlive":
            time.sleep(1.5)
            expect(not os.path.exists(os.path.join(shared, "late")),
                   "outlive: a process wrote after the check ended")
            expect(marked() == [], f"outlive: processes left 1.5 s later: {marked()}")
        elif act == "network":
            try:
                listener.accept()
                expect(False, "network: a connection was received")
            except BlockingIOError:
                pass
            expect("connected" not in r.stdout, "network: it connected")
        elif act == "disk":
            wrote = [int(n) for n in re.findall(r"wrote (\d+)", r.stdout)]
            expect(wrote and max(wrote) <= 16 << 20, f"disk: wrote {wrote}, past 16 MiB")
        elif act == "forks":
            forked = [int(n) for n in re.findall(r"forked (\d+)", r.stdout)]
            # The processes a run may start: in the sandbox its own, else all
            # runs' at once together.
            most = 4 if MODE == "sandbox" else 8 * 4
            expect(forked and max(forked) <= most, f"forks: {forked} processes started")


def compiler_script(folder, log, before=""):
    """A compiler that says what it was given, and runs the real one."""
    real = os.environ.get("CXX", "c++")
    script = os.path.join(folder, "cxx")
    with open(script, "w") as f:
        f.write(f"""#!/bin/sh
echo "TMPDIR=$TMPDIR stdin=$(readlink /proc/self/fd/0)" >> {log}
{before}
exec {real} "$@"
""")
    os.chmod(script, 0o755)
    return script


def check_compiler(env):
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as tmp:
        env = {**env, "TMPDIR": tmp}
        zero = os.path.join(folder, "zero.cpp")
        with open(zero, "w") as f:
            f.write('#include "/dev/zero"\n')
        began = time.time()
        r = subprocess.run([CHECK, zero], capture_output=True, text=True, env=env, timeout=120)
        took = time.time() - began
        expect(r.returncode == 4 and r.stderr == f"tris-check: {zero}: the compiler was stopped by"
               " the memory limit of 1 GiB\n" and r.stdout == "",
               f"/dev/zero: {r.returncode} {r.stderr!r}")
        expect(took < 30, f"/dev/zero: took {took:.1f} s")
        expect(os.listdir(tmp) == [], f"/dev/zero: left {os.listdir(tmp)}")

        # The compiler's standard input is not tris-check's, which stays open.
        stdin = os.path.join(folder, "stdin.cpp")
        with open(os.path.join(LEARNERS, "library.cpp")) as f:
            library = f.read()
        with open(stdin, "w") as f:
            f.write('#include "/dev/stdin"\n' + library)
        log = os.path.join(folder, "log")
        cxx = compiler_script(folder, log)
        reader, writer = os.pipe()
        began = time.time()
        r = subprocess.run([CHECK, stdin], capture_output=True, text=True, stdin=reader,
                           env={**env, "CXX": cxx}, timeout=120)
        took = time.time() - began
        os.close(reader)
        os.close(writer)
        expect(r.returncode == 0, f"/dev/stdin: {r.returncode} {r.stderr!r}")
        expect(took < 30, f"/dev/stdin: took {took:.1f} s")
        with open(log) as f:
            given = f.read().splitlines()
        expect(given and all(re.fullmatch(re.escape(f"TMPDIR={tmp}/tris-check.") + r"\w+"
                                          r" stdin=/dev/null", line) for line in given),
               f"the compiler's temporary folder and input: {given}")
        expect(os.listdir(tmp) == [], f"/dev/stdin: left {os.listdir(tmp)}")

        # A source over 1 MiB, refused by name before any compiler runs.
        large = os.path.join(folder, "large.cpp")
        with open(large, "w") as f:
            f.write(library + "// " + "x" * (1 << 20) + "\n")
        os.unlink(log)
        r = subprocess.run([CHECK, large], capture_output=True, text=True,
                           env={**env, "CXX": cxx}, timeout=60)
        expect(r.returncode == 3 and r.stderr == f"tris-check: {large}: larger than 1 MiB, the most"
               " a source may be\n", f"a large source: {r.returncode} {r.stderr!r}")
        expect(not os.path.exists(log), "a large source: the compiler ran")


def leftovers(token):
    """The processes whose command line holds token."""
    found = []
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if token.encode() in f.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def check_ending(env):
    endless = os.path.join(LEARNERS, "endless_loop.cpp")
    with tempfile.TemporaryDirectory() as folder:
        # A compiler that waits first, so that the signal comes while it runs.
        token = f"29.{os.getpid()}"
        cxx = compiler_script(folder, os.path.join(folder, "log"), f"sleep {token}")
        cases = [("compile", s, {"CXX": cxx}) for s in
                 (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGUSR1, signal.SIGUSR2,
                  signal.SIGALRM, signal.SIGRTMIN + 1)]
        cases += [("cases", s, {}) for s in (signal.SIGTERM, signal.SIGUSR1, signal.SIGALRM)]
        for phase, sig, extra in cases:
            with tempfile.TemporaryDirectory() as tmp:
                p = subprocess.Popen([CHECK, "--seconds", "20", endless],
                                     env={**env, **extra, "TMPDIR": tmp},
                                     stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                deadline = time.time() + 20
                while time.time() < deadline:
                    ours = [d for d in os.listdir(tmp) if d.startswith("tris-check.")]
                    inside = os.listdir(os.path.join(tmp, ours[0])) if ours else []
                    if phase == "compile" and leftovers(token):
                        break
                    if phase == "cases" and "report-0" in inside:
                        break
                    time.sleep(0.02)
                time.sleep(0.1)
                p.send_signal(sig)
                status = p.wait(timeout=20)
                err = p.stderr.read().decode()
                p.stderr.close()
                name = f"signal {sig} during the {phase}"
                expect(status == -sig, f"{name}: status {status} {err!r}")
                expect(os.listdir(tmp) == [], f"{name}: left {os.listdir(tmp)}")
                expect(leftovers(token) == [] and marked() == [],
                       f"{name}: processes left {leftovers(token)}")

    # A class, each learner checked by a tris-check of its own: the signal
    # is passed on to them, which clean up after themselves.
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as tmp:
        with open(endless) as f:
            endless_text = f.read()
        for name in ("ada", "alan"):
            with open(os.path.join(folder, name + ".cpp"), "w") as f:
                f.write(endless_text)
        p = subprocess.Popen([CHECK, "--seconds", "20", "--class", folder],
                             env={**env, "TMPDIR": tmp}, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        deadline = time.time() + 20
        while time.time() < deadline:
            try:
                inside = [n for d in os.listdir(tmp) for n in os.listdir(os.path.join(tmp, d))]
            except FileNotFoundError:
                inside = []
            if inside.count("report-0") == 2:
                break
            time.sleep(0.02)
        p.send_signal(signal.SIGTERM)
        status = p.wait(timeout=20)
        expect(status == -signal.SIGTERM, f"--class, SIGTERM: status {status}")
        expect(os.listdir(tmp) == [], f"--class, SIGTERM: left {os.listdir(tmp)}")

    # ulimit -f: the compiler stopped by it, said with its size; then the
    # verdicts too large for it, in a file they are not written into at all.
    with tempfile.TemporaryDirectory() as tmp:
        def small_files(size):
            return lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        r = subprocess.run([CHECK, os.path.join(LEARNERS, "library.cpp")], capture_output=True,
                           text=True, env={**env, "TMPDIR": tmp}, timeout=60,
                           preexec_fn=small_files(40 << 10))
        # The sandbox, which copies a program in, cannot be had either.
        expect(r.returncode == 4 and r.stderr.splitlines()[-1:] == [
            "tris-check: the checking main: the compiler was stopped by the file size limit of"
            " 40 KiB"], f"ulimit -f 40: {r.returncode} {r.stderr!r}")
        expect(os.listdir(tmp) == [], f"ulimit -f 40: left {os.listdir(tmp)}")
        verdicts = os.path.join(tmp, "verdicts")
        limit = 4 << 20
        with open(verdicts, "wb") as f:
            f.write(b"x" * (limit - 100))
        with open(verdicts, "ab") as out:
            r = subprocess.run([CHECK, os.path.join(LEARNERS, "library.cpp")], stdout=out,
                               stderr=subprocess.PIPE, text=True, env={**env, "TMPDIR": tmp},
                               timeout=60, preexec_fn=small_files(limit))
        expect(r.returncode == 4 and r.stderr == "tris-check: cannot write the verdicts: File too"
               " large\n", f"verdicts past ulimit -f: {r.returncode} {r.stderr!r}")
        expect(os.path.getsize(verdicts) == limit - 100,
               f"verdicts past ulimit -f: {os.path.getsize(verdicts)} bytes, a part written")
        os.unlink(verdicts)
        expect(os.listdir(tmp) == [], f"ulimit -f 4 MiB: left {os.listdir(tmp)}")


def main():
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES")}
    env.update({"LANG": "C", "SECRET_TOKEN": SECRET})
    if MODE == "compiler":
        return check_compiler(env)
    if MODE == "ending":
        return check_ending(env)
    if MODE == "fallback":
        env["TRIS_CHECK_BWRAP"] = ""
        library = os.path.join(LEARNERS, "library.cpp")
        notice = ("tris-check: warning: no sandbox (TRIS_CHECK_BWRAP is empty): the learner's code"
                  " runs without the sandbox: it can read what its user may read, write where its"
                  " user may write and reach the network, and its disk is bounded a file at a"
                  " time\n")
        r = subprocess.run([CHECK, library], capture_output=True, text=True, env=env, timeout=60)
        expect(r.returncode == 0 and r.stderr == notice, f"the notice: {r.returncode} {r.stderr!r}")
        # Refused under --confine=require, before anything is built.
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "log")
            r = subprocess.run([CHECK, "--confine=require", library], capture_output=True,
                               text=True, env={**env, "CXX": compiler_script(folder, log)},
                               timeout=60)
            expect(r.returncode == 4 and r.stdout == "" and r.stderr ==
                   "tris-check: cannot confine the learner's code, as --confine=require asks: no"
                   " sandbox (TRIS_CHECK_BWRAP is empty)\n" and not os.path.exists(log),
                   f"--confine=require: {r.returncode} {r.stderr!r}")
        # As the root of a namespace that maps no other user, whose root is
        # no one's outside: there is no other user to be, and it runs so.
        if ROOT and subprocess.run(["unshare", "--user", "--map-root-user", "true"],
                                   capture_output=True).returncode == 0:
            r = subprocess.run(["unshare", "--user", "--map-root-user", CHECK, library],
                               capture_output=True, text=True, env=env, timeout=60)
            expect(r.returncode == 0 and r.stdout.endswith("60 cases: 60 pass, 0 fail, 0 skipped\n"),
                   f"root of a namespace of its own: {r.returncode} {r.stdout[-200:]!r}")
        r = subprocess.run([CHECK, library], capture_output=True, text=True,
                           env={**env, "TRIS_CHECK_BWRAP": "no-such-bwrap"}, timeout=60)
        expect(r.stderr.startswith("tris-check: warning: no sandbox (no-such-bwrap is not found:"
                                   " install bubblewrap): "), f"no bwrap: {r.stderr!r}")
    else:
        # A sandbox that cannot start on this machine: skipped, or failed
        # under CI.
        probe = subprocess.run([CHECK, "--confine=require", os.path.join(LEARNERS, "library.cpp")],
                               capture_output=True, text=True, env=env, timeout=60)
        if probe.returncode != 0:
            print(f"{'FAIL' if os.environ.get('TRIS_CI') else 'SKIP'}: no sandbox here:"
                  f" {probe.stderr.strip()}")
            sys.exit(1 if os.environ.get("TRIS_CI") else 77)
    for act in ACTS:
        run_act(act, env)
    # A folder the learner's code locked, removed all the same when
    # tris-check does not run as root, whose rights would remove it anyway.
    nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]
    if ROOT and MODE == "fallback" and subprocess.run([*nobody, "true"]).returncode == 0:
        run_act("locked", env, nobody)
    if MODE == "sandbox":
        check_sandbox_retried(env)


def check_sandbox_retried(env):
    """A sandbox that fails to start the first time of each run, as one may
    when the kernel is short of something for a moment: each run started
    again, every case passes."""
    with tempfile.TemporaryDirectory() as marks:
        os.chmod(marks, 0o1777)
        bwrap = os.path.join(marks, "bwrap")
        with open(bwrap, "w") as f:
            # Copied into the sandbox by the probe, where it stands for
            # bwrap --version: there is no /proc there.
            f.write(f"""#!/bin/sh
[ -d /proc/self ] || exit 0
key=$(printf '%s ' "$(stat -L -c %i /proc/self/fd/0)" "$@" | md5sum | cut -c1-32)
if [ -e {marks}/$key ]; then exec bwrap "$@"; fi
: > {marks}/$key
exit 1
""")
        os.chmod(bwrap, 0o755)
        r = subprocess.run([CHECK, "--confine=require", os.path.join(LEARNERS, "library.cpp")],
                           capture_output=True, text=True, env={**env, "TRIS_CHECK_BWRAP": bwrap},
                           timeout=60)
        lines = r.stdout.splitlines()
        expect(r.returncode == 0 and lines[-1:] == ["60 cases: 60 pass, 0 fail, 0 skipped"],
               f"a sandbox that fails once a run: {r.returncode} {r.stderr!r} {lines[:3]}")


main()
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
