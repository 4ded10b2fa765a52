"""tris-check against hostile learners: each the library's sorts plus one act
run by triInsertion on the demonstration's table, and the effect of the act
looked for after the check, in the sandbox or in the fallback without it
(TRIS_CHECK_BWRAP empty).

    python3 check_confined.py TRIS_CHECK LEARNERS_DIR sandbox|fallback
"""
import os
import re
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


def run_act(act, env):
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
        r = subprocess.run([CHECK, "--seconds", "1", source], capture_output=True, text=True,
                           env={**env, "TMPDIR": tmp}, timeout=60)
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
            most = 16 if MODE == "sandbox" else 8 * 16
            expect(forked and max(forked) <= most, f"forks: {forked} processes started")


def main():
    env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES")}
    env.update({"LANG": "C", "SECRET_TOKEN": SECRET})
    if MODE == "fallback":
        env["TRIS_CHECK_BWRAP"] = ""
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


main()
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
