#!/usr/bin/env python3
"""Times the game's start-up to its first frame on screen: median, min and max of N starts.

Usage: startup.py GAME STAMP_LIB MODE [N]
MODE: headless | window-dummy | window-default (window modes need a DISPLAY, e.g. under Xvfb).
The preloaded STAMP_LIB writes the monotonic clock at the first presented frame and ends the
game; the start is this script's monotonic clock just before the game is started.
"""
import os, statistics, subprocess, sys, tempfile, time

def one(game, lib, mode):
    with tempfile.TemporaryDirectory() as tmp:
        stamp = os.path.join(tmp, "stamp")
        env = dict(os.environ, LD_PRELOAD=lib, ZENTLE_STAMP_FILE=stamp)
        args = [game, "--profile", os.path.join(tmp, "profile")]
        if mode == "headless":
            script = os.path.join(tmp, "first.txt")
            with open(script, "w") as f:
                f.write("screenshot " + os.path.join(tmp, "first.png") + "\n")
            args += ["--headless", "--script", script]
        elif mode == "window-dummy":
            env["SDL_AUDIODRIVER"] = "dummy"
        else:
            env.pop("SDL_AUDIODRIVER", None)
        start = time.monotonic_ns()
        subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        with open(stamp) as f:
            return (int(f.read()) - start) / 1e6

def main():
    game, lib, mode = sys.argv[1:4]
    n = int(sys.argv[4]) if len(sys.argv) > 4 else 7
    one(game, lib, mode)  # warms the file cache; not counted
    ms = sorted(one(game, lib, mode) for _ in range(n))
    print(f"first frame, {mode:<14}: median {statistics.median(ms):6.1f} ms  "
          f"(min {ms[0]:.1f}, max {ms[-1]:.1f}, {n} starts)")

if __name__ == "__main__":
    main()
