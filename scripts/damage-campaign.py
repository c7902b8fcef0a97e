#!/usr/bin/env python3
"""damage-campaign.py BUILD [COUNT] [--jobs N] [--seed S] [--keep DIR]

Makes COUNT damaged copies of the corpus drawings (byte flips, zeroed runs, cuts, or several of
these), imports each with BUILD/bin/qvhost and sorts the outcomes: imported (status 0), refused
with a reason (status 2 and one line saying why), or a fault (any other status, a signal, a
sanitizer report, no reason given, or more than the time limit). Faulty inputs are copied to
--keep (default: damage-faults/) with the command that shows them. Run it on a sanitizer build;
the same seed makes the same damaged files.
"""
import argparse
import concurrent.futures
import os
import random
import subprocess
import sys
import tempfile

TIME_LIMIT = 60  # seconds per import, sanitizers included
MAX_SOURCE = 2 * 1024 * 1024  # larger drawings make the campaign slow and find nothing more


def corpus_files(corpus):
    found = []
    for folder, _, names in os.walk(corpus):
        for name in sorted(names):
            if name.lower().endswith((".dwg", ".dxf", ".dxfb")):
                path = os.path.join(folder, name)
                if os.path.getsize(path) <= MAX_SOURCE:
                    found.append(path)
    return sorted(found)


def damage(data, rng):
    """One to three damages of random kinds; a description of what was done."""
    data = bytearray(data)
    done = []
    for _ in range(rng.randint(1, 3)):
        if not data:
            break
        kind = rng.choice(("flip", "flip", "zero", "cut"))
        if kind == "flip":
            for _ in range(rng.randint(1, 16)):
                at = rng.randrange(len(data))
                data[at] ^= 1 << rng.randrange(8)
            done.append("flips")
        elif kind == "zero":
            at = rng.randrange(len(data))
            run = min(len(data) - at, rng.choice((4, 16, 64, 512, 4096)))
            data[at:at + run] = bytes(run)
            done.append("zeroed %d at %d" % (run, at))
        else:
            at = rng.randrange(len(data))
            del data[at:]
            done.append("cut at %d" % at)
    return bytes(data), ", ".join(done)


def run_one(job):
    qvhost, source, damaged, seed = job
    rng = random.Random(seed)
    with open(source, "rb") as f:
        data, how = damage(f.read(), rng)
    with open(damaged, "wb") as f:
        f.write(data)
    env = dict(os.environ)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    try:
        p = subprocess.run([qvhost, "import", damaged], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                           timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        return ("hang", source, damaged, how, "")
    err = p.stderr.decode("utf-8", "replace")
    sanitizer = "Sanitizer" in err or "runtime error:" in err
    if p.returncode == 0 and not sanitizer:
        return ("imported", source, damaged, how, "")
    last = err.strip().split("\n")[-1] if err.strip() else ""
    if p.returncode == 2 and not sanitizer and "cannot be imported" in last:
        return ("refused", source, damaged, how, last)
    return ("fault", source, damaged, how, err[-2000:])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("build")
    ap.add_argument("count", type=int, nargs="?", default=10000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", default="damage-faults")
    ap.add_argument("--corpus", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                     "..", "..", "shared", "corpus"))
    args = ap.parse_args()
    qvhost = os.path.join(os.path.abspath(args.build), "bin", "qvhost")
    sources = corpus_files(args.corpus)
    if not os.access(qvhost, os.X_OK) or not sources:
        sys.exit("damage-campaign: needs %s and drawings in %s" % (qvhost, args.corpus))
    rng = random.Random(args.seed)
    counts = {"imported": 0, "refused": 0, "fault": 0, "hang": 0}
    reasons = {}
    with tempfile.TemporaryDirectory() as work:
        jobs = []
        for i in range(args.count):
            source = rng.choice(sources)
            ext = os.path.splitext(source)[1]
            jobs.append((qvhost, source, os.path.join(work, "d%05d%s" % (i, ext)), rng.randrange(1 << 30)))
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for n, (outcome, source, damaged, how, text) in enumerate(pool.map(run_one, jobs), 1):
                counts[outcome] += 1
                if outcome == "refused":
                    reason = text.split("cannot be imported:", 1)[-1].strip()
                    key = reason.split(":")[0][:60]
                    reasons[key] = reasons.get(key, 0) + 1
                elif outcome in ("fault", "hang"):
                    os.makedirs(args.keep, exist_ok=True)
                    kept = os.path.join(args.keep, os.path.basename(damaged))
                    with open(damaged, "rb") as f, open(kept, "wb") as g:
                        g.write(f.read())
                    with open(kept + ".txt", "w") as g:
                        g.write("%s from %s (%s)\n%s\n" % (outcome, source, how, text))
                    print("%s: %s from %s (%s)" % (outcome, kept, source, how), flush=True)
                os.remove(damaged)
                if n % 500 == 0:
                    print("%d done: %s" % (n, counts), flush=True)
    print("damaged drawings: %d; %s" % (args.count, counts))
    for key, n in sorted(reasons.items(), key=lambda kv: -kv[1])[:15]:
        print("  refused %5d: %s" % (n, key))
    return 1 if counts["fault"] or counts["hang"] else 0


if __name__ == "__main__":
    sys.exit(main())
