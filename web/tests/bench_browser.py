#!/usr/bin/env python3
"""The browser build's figures, measured side by side with the desktop build in one run (bench/README.md):

  speed        a whole autoplay run of Level1 from one seed: the desktop's headless program and the page's
               fast autoplay (fixed frame time, drawing once per display refresh); game seconds per wall
               second for both, and the engine's frame step alone (undrawn frames) in wasm against native
  download     the bytes the page loads, as served gzip-compressed by tools/web serve's server
  first frame  navigation to the first frame drawn, in headless Chromium from the local server (fresh
               profile each time: nothing cached)
  fight        frame step times of drawn frames and display-refresh intervals while riders attack
               (autoplay in real time at 390 x 844, pixel ratio 3, seconds 20 to 50 of the run)

Usage: bench_browser.py --site build-web/site --native build/dustwain [--seed N] [--repeat N]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import serve  # noqa: E402

STATUS = "JSON.parse(Module.UTF8ToString(Module._dustwain_status()))"


def native_run(native, seed):
    with tempfile.TemporaryDirectory() as folder:
        summary = os.path.join(folder, "s.json")
        start = time.perf_counter()
        subprocess.run([native, "--headless", "--autoplay", "--seed", str(seed), "--summary", summary, "--data-dir", folder],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wall = time.perf_counter() - start
        with open(summary) as f:
            facts = json.load(f)
    return wall, facts


def browser_run(site, seed):
    server = serve.start(site)
    try:
        with devtools.phone_page(server, f"autoplay&fast&seed={seed}&debug-menu=off") as (browser, page):
            page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, "the first frame")
            started = page.evaluate("window.dustwain.firstFrame")
            page.wait_for("window.dustwain.summary", 900, "the run's end")
            ended = page.evaluate("window.dustwain.reports.filter(r => r[0] === 'summary').length && performance.now()")
            status = page.evaluate(STATUS)
            facts = json.loads(page.evaluate("window.dustwain.summary"))
    finally:
        server.shutdown()
    # The summary is polled: the end is known to within one poll (50 ms) of the real one.
    return (ended - started) / 1000.0, facts, status["frameTimes"]


def first_frame(site):
    server = serve.start(site)
    try:
        with devtools.phone_page(server, "seed=1") as (browser, page):
            page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, "the first frame")
            at = page.evaluate("window.dustwain.firstFrame")
            sent = server.bytes_sent
    finally:
        server.shutdown()
    return at, sent


def fight(site, seed):
    server = serve.start(site)
    try:
        with devtools.phone_page(server, f"autoplay&seed={seed}&debug-menu=off") as (browser, page):
            page.wait_for(f"{STATUS}.run && {STATUS}.run.sim_seconds >= 20", 120, "20 s into the run")
            page.evaluate("Module._dustwain_reset_frame_times(); window.refreshes = []; (function tick(last) {"
                          " requestAnimationFrame(function(now) { if (last) window.refreshes.push(now - last); tick(now); }); })(0); 1")
            page.wait_for(f"{STATUS}.run.sim_seconds >= 50 || window.dustwain.summary", 120, "50 s into the run")
            status = page.evaluate(STATUS)
            refreshes = page.evaluate("window.refreshes")
    finally:
        server.shutdown()
    refreshes.sort()
    at = lambda q: refreshes[min(len(refreshes) - 1, int(q * (len(refreshes) - 1) + 0.5))]  # noqa: E731
    return status["frameTimes"]["drawn"], {"count": len(refreshes), "median": at(0.5), "p95": at(0.95), "p99": at(0.99), "max": refreshes[-1]}, status["run"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()

    natives = [native_run(args.native, args.seed) for _ in range(args.repeat)]
    browsers = [browser_run(args.site, args.seed) for _ in range(args.repeat)]
    native_wall = min(w for w, _ in natives)
    browser_wall = min(w for w, _, _ in browsers)
    facts = natives[0][1]
    frames = facts["frames"]
    undrawn = min(b[2]["all"]["mean"] for b in browsers)
    print(f"speed (seed {args.seed}, {facts['outcome']}, {facts['sim_seconds']} game s, {frames} frames, best of {args.repeat}):")
    print(f"  native headless  {native_wall:.3f} s wall = {facts['sim_seconds'] / native_wall:.0f} x real time "
          f"({1000 * native_wall / frames:.4f} ms a frame, start-up included)")
    print(f"  browser (fast)   {browser_wall:.3f} s wall = {facts['sim_seconds'] / browser_wall:.0f} x real time; "
          f"page/native {native_wall / browser_wall:.2f}")
    print(f"  wasm frame step  mean {undrawn:.4f} ms over all frames (timer resolution 0.1 ms in the page)")
    same = all(json.dumps(b[1], sort_keys=True) == json.dumps(facts, sort_keys=True) for b in browsers)
    print(f"  summaries identical to the desktop's: {same}")

    firsts = [first_frame(args.site) for _ in range(max(3, args.repeat))]
    times = sorted(t for t, _ in firsts)
    print(f"first frame after navigation: median {statistics.median(times):.0f} ms, best {times[0]:.0f}, worst {times[-1]:.0f} "
          f"(of {len(times)}, fresh profile each)")
    print(f"download: {firsts[0][1]} bytes served compressed (gzip 9) for the first frame ({firsts[0][1] / 1e6:.2f} MB)")
    for name in sorted(os.listdir(args.site)):
        path = os.path.join(args.site, name)
        import gzip
        with open(path, "rb") as f:
            raw = f.read()
        print(f"  {name:16} {len(raw):>9} bytes, {len(gzip.compress(raw, 9)):>9} gzip")

    drawn, refresh, run = fight(args.site, args.seed)
    print(f"fight (seconds 20 to {run['sim_seconds']:.0f}, {run['enemies_killed']} riders down so far):")
    print(f"  frame step of drawn frames: count {drawn['count']}, mean {drawn['mean']:.2f} ms, median {drawn['median']:.2f}, "
          f"p95 {drawn['p95']:.2f}, p99 {drawn['p99']:.2f}, max {drawn['max']:.2f}")
    print(f"  display refresh intervals: count {refresh['count']}, median {refresh['median']:.2f} ms, p95 {refresh['p95']:.2f}, "
          f"p99 {refresh['p99']:.2f}, max {refresh['max']:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
