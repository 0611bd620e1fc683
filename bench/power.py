#!/usr/bin/env python3
"""What each scene costs the machine in a real window: processor time per frame and while idle.

Usage: power.py METER_LIB GAME [GAME_BEFORE] [RUNS]

Runs every game in a 540 x 960 window (and the dress-up at 1080 x 1920 too) on its own Xvfb
display, with METER_LIB (bench/power_meter.c) preloaded and no sound device:
- "idle": the processor time of the whole process, in % of one core, from 10 s after the last
  input to 8 s later, and how many frames a second reached the screen then;
- "frame": one frame of the scene, as the game last presented it a few seconds after the last
  input, drawn and presented again 120 times: processor time per frame and wall time per frame.
With GAME_BEFORE both builds are measured in the same run, one after the other per scene, and
each figure is printed with its ratio after / before. RUNS (default 1) repeats every measurement;
the figures then show the range.
"""
import os, shutil, subprocess, sys, tempfile, time

IDLE_AFTER = 10.0   # seconds without input before the idle figure starts
IDLE_SPAN = 8.0     # seconds the idle figure covers
REPLAY_AFTER = 4.0  # seconds after the last input at which a frame is replayed

# (label, scene, window size, taps: canvas points tapped in order, one a second from t = 3 s)
# Every run starts on a fresh profile; the level's has the tutorial done (PREFS).
SCENES = [
    ("Home", "Home", (540, 960), []),
    ("Home level grid", "Home", (540, 960), [(540, 710)]),
    ("Spa", "Spa", (540, 960), []),
    ("Make-up", "Make_Up", (540, 960), []),
    ("Dress-up", "Dress_Up", (540, 960), []),
    ("Dress-up 1080x1920", "Dress_Up", (1080, 1920), []),
    ("Runner, waiting", "Runner", (540, 960), []),
    ("Level", "ZentleLeft", (540, 960), []),
    ("Tutorial", "ZentleLeft", (540, 960), []),
    ("Colouring", "Coloring", (540, 960), []),
]
FIRST_TAP = 3.0
PREFS = {"Level": "zentle-prefs 1\ni\tZentleTutorial\t1\nend\t1\n"}


class Display:
    def __init__(self):
        r, w = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1200x2000x24", "-nolisten", "tcp"],
                                     pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.name = ":" + f.readline().strip()

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=10)


def run_game(game, lib, display, scene, size, taps, replay_at=None, until=None, prefs=None):
    """Runs the game; returns (samples [(t, cpu, presents)], replay (frames, cpu, wall) or None, last input time)."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "power.txt")
        env = dict(os.environ, LD_PRELOAD=lib, ZENTLE_POWER_OUT=out, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        last_input = FIRST_TAP + len(taps) - 1 if taps else 0.0
        if replay_at is not None:
            env["ZENTLE_POWER_REPLAY_AT"] = str(last_input + replay_at)
        profile = os.path.join(tmp, "profile")
        if prefs:
            os.makedirs(profile)
            with open(os.path.join(profile, "prefs.txt"), "w") as f:
                f.write(prefs)
        args = [game, "--profile", profile, "--size", f"{size[0]}x{size[1]}", "--scene", scene]
        proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        start = time.monotonic()
        try:
            window = None
            for i, (cx, cy) in enumerate(taps):
                while time.monotonic() - start < FIRST_TAP + i:
                    time.sleep(0.05)
                if window is None:
                    window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(proc.pid)], env=env,
                                            capture_output=True, text=True, timeout=20).stdout.split()[0]
                scale = min(size[0] / 1080, size[1] / 1920)
                x, y = int(cx * scale + (size[0] - 1080 * scale) / 2), int((1920 - cy) * scale + (size[1] - 1920 * scale) / 2)
                subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env,
                               timeout=10, check=True)
            end = until if until is not None else last_input + (replay_at or 0) + 30
            while proc.poll() is None and time.monotonic() - start < end:
                time.sleep(0.1)
        finally:
            if proc.poll() is None:
                proc.terminate()
                proc.wait(timeout=10)
        samples, replay = [], None
        if os.path.exists(out):
            for line in open(out):
                w = line.split()
                if w[0] == "sample":
                    samples.append((float(w[1]), float(w[2]), int(w[3])))
                elif w[0] == "replay":
                    replay = (int(w[1]), float(w[2]), float(w[3]))
        return samples, replay, last_input


def idle(game, lib, display, scene, size, taps, prefs=None):
    """(% of a core, frames presented a second) from IDLE_AFTER s after the last input."""
    last = FIRST_TAP + len(taps) - 1 if taps else 0.0
    samples, _, last = run_game(game, lib, display, scene, size, taps, until=last + IDLE_AFTER + IDLE_SPAN + 1.5,
                                prefs=prefs)
    a = next((s for s in samples if s[0] >= last + IDLE_AFTER), None)
    b = next((s for s in samples if a and s[0] >= a[0] + IDLE_SPAN), None)
    if not a or not b:
        raise RuntimeError(f"{scene}: the game ended too early (samples: {samples[-1:] if samples else 'none'})")
    dt = b[0] - a[0]
    return 100 * (b[1] - a[1]) / dt, (b[2] - a[2]) / dt


def frame(game, lib, display, scene, size, taps, prefs=None):
    """(processor ms per frame, wall ms per frame) of the replayed frame."""
    _, replay, _ = run_game(game, lib, display, scene, size, taps, replay_at=REPLAY_AFTER, prefs=prefs)
    if not replay:
        raise RuntimeError(f"{scene}: no frame was replayed")
    n, cpu, wall = replay
    return 1000 * cpu / n, 1000 * wall / n


def span(values, fmt):
    lo, hi = min(values), max(values)
    return fmt.format(lo) if fmt.format(lo) == fmt.format(hi) else fmt.format(lo) + "–" + fmt.format(hi)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    lib, game = sys.argv[1], sys.argv[2]
    before = sys.argv[3] if len(sys.argv) > 3 and sys.argv[3] else None
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"power: {tool} is not installed (scripts/setup installs it); not measured", file=sys.stderr)
            return 0
    only = os.environ.get("ZENTLE_POWER_SCENES")
    builds = [("after", game)] + ([("before", before)] if before else [])
    display = Display()
    try:
        print(f"{'scene':<20} {'build':<7} {'idle % core':>12} {'idle fps':>9} {'cpu ms/frame':>13} {'wall ms/frame':>14}")
        for label, scene, size, taps in SCENES:
            if only and label not in only.split(";"):
                continue
            res = {}
            for _ in range(runs):
                for name, exe in builds:
                    r = res.setdefault(name, {"idle": [], "fps": [], "cpu": [], "wall": []})
                    if size == (540, 960):
                        pct, fps = idle(exe, lib, display.name, scene, size, taps, PREFS.get(label))
                        r["idle"].append(pct)
                        r["fps"].append(fps)
                    cpu, wall = frame(exe, lib, display.name, scene, size, taps, PREFS.get(label))
                    r["cpu"].append(cpu)
                    r["wall"].append(wall)
            for name, _ in builds:
                r = res[name]
                line = f"{label:<20} {name:<7} "
                line += f"{span(r['idle'], '{:.1f}'):>12} {span(r['fps'], '{:.1f}'):>9} " if r["idle"] else f"{'':>12} {'':>9} "
                line += f"{span(r['cpu'], '{:.2f}'):>13} {span(r['wall'], '{:.2f}'):>14}"
                print(line, flush=True)
            if before:
                a, b = res["after"], res["before"]
                ratios = [x / y for x in a["cpu"] for y in b["cpu"] if y > 0]
                extra = ""
                if a["idle"]:
                    extra = f", idle {span(a['idle'], '{:.1f}')}% against {span(b['idle'], '{:.1f}')}%"
                print(f"{label:<20} after/before: cpu per frame {span(ratios, '{:.2f}')}x{extra}", flush=True)
    finally:
        display.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
