#!/usr/bin/env python3
"""The browser build's figures, measured side by side with the desktop build in one run (bench/README.md):

  speed        a whole autoplay run of Level1 from one seed: the desktop's headless program and the page's
               fast autoplay (fixed frame time, drawing once per display refresh). The engine's frame
               step is compared on the same work: the desktop's frame loop (its own clock, start-up and
               shut-down left out; every headless frame is undrawn) against the page's undrawn frames
               (the page draws one frame per refresh; those are left out). The page is served
               cross-origin isolated, so its clock has a fine resolution (else Chromium coarsens it to
               0.1 ms); the resolution seen is printed.
  download     the bytes the page loads, as served gzip-compressed by tools/web serve's server
  first frame  navigation to the first frame drawn, in headless Chromium from the local server, each
               time in a fresh browser (fresh profile: nothing cached) that has finished starting (its
               graphics process up) before the page is opened; quiet and, with --busy N, again while
               N busy loops run on the machine
  fight        frame step times of drawn frames and display-refresh intervals while riders attack
               (autoplay in real time at 390 x 844, pixel ratio 3, seconds 20 to 50 of the run)

Usage: bench_browser.py --site build-web/site --native build/dustwain [--seed N] [--repeat N] [--busy N]
                        [--sections speed,first-frame,fight]
"""

import argparse
import gzip
import json
import os
import re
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
    """Wall time of the whole run, the frame loop's own time and frames (from its debug log), the summary."""
    with tempfile.TemporaryDirectory() as folder:
        summary = os.path.join(folder, "s.json")
        start = time.perf_counter()
        done = subprocess.run([native, "--headless", "--autoplay", "--seed", str(seed), "--summary", summary, "--data-dir", folder,
                               "--log-level", "debug"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        wall = time.perf_counter() - start
        with open(summary) as f:
            facts = json.load(f)
    loop = re.search(r"frame loop: (\d+) frames in ([0-9.]+) ms", done.stderr)
    if not loop:
        raise RuntimeError("the desktop program did not log its frame loop's time (--log-level debug)")
    return wall, int(loop.group(1)), float(loop.group(2)), facts


# The smallest step of the page's clock, sampled in a tight loop.
CLOCK_STEP = ("(function () { var least = 1e9, last = performance.now(); for (var i = 0; i < 200000; i++) {"
              " var now = performance.now(); if (now > last) { least = Math.min(least, now - last); last = now; } } return least; })()")


def browser_run(site, seed):
    server = serve.start(site, isolated=True)
    try:
        with devtools.phone_page(server, f"autoplay&fast&seed={seed}&debug-menu=off") as (browser, page):
            page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, "the first frame")
            started = page.evaluate("window.dustwain.firstFrame")
            page.wait_for("window.dustwain.summary", 900, "the run's end")
            ended = page.evaluate("window.dustwain.reports.filter(r => r[0] === 'summary').length && performance.now()")
            status = page.evaluate(STATUS)
            facts = json.loads(page.evaluate("window.dustwain.summary"))
            clock = page.evaluate(CLOCK_STEP)
            isolated = page.evaluate("self.crossOriginIsolated === true")
    finally:
        server.shutdown()
    # The summary is polled: the end is known to within one poll (50 ms) of the real one.
    return (ended - started) / 1000.0, facts, status["frameTimes"], clock, isolated


def ready_browser():
    """A fresh browser that has finished starting: a WebGL context made in a blank tab waits for its
    graphics process, which a browser a person already runs has up."""
    browser = devtools.Browser()
    try:
        blank = browser.new_page()
        blank.evaluate("!!document.createElement('canvas').getContext('webgl')")
        browser.send("Target.closeTarget", {"targetId": blank.target})
    except Exception:
        browser.close()
        raise
    return browser


def first_frame(site):
    server = serve.start(site)
    try:
        with ready_browser() as browser:
            page = browser.new_page()
            page.phone()
            page.navigate(f"http://127.0.0.1:{server.server_address[1]}/?seed=1")
            page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, "the first frame")
            at = page.evaluate("window.dustwain.firstFrame")
            sent = server.bytes_sent
    finally:
        server.shutdown()
    return at, sent


class BusyLoops:
    """N processes that spin until stopped (a machine under load); ended by their own handles."""

    def __init__(self, count):
        self.processes = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for process in self.processes:
            process.terminate()
        for process in self.processes:
            process.wait()


def first_frames(site, count, busy):
    with BusyLoops(busy):
        time.sleep(1 if busy else 0)  # the load average follows the loops within a few seconds
        load = os.getloadavg()[0]
        results = [first_frame(site) for _ in range(count)]
        load = max(load, os.getloadavg()[0])
    return sorted(t for t, _ in results), results[0][1], load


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


def undrawn_figures(frame_times):
    """The undrawn frames' count and mean; from all and drawn frames for a page that did not keep
    them apart (an older build, to compare with)."""
    if "undrawn" in frame_times:
        return frame_times["undrawn"]
    every, drawn = frame_times["all"], frame_times["drawn"]
    count = every["count"] - drawn["count"]
    return {"count": count, "mean": (every["mean"] * every["count"] - drawn.get("mean", 0) * drawn["count"]) / count}


def speed(args):
    load = os.getloadavg()[0]
    natives = [native_run(args.native, args.seed) for _ in range(args.repeat)]
    browsers = [browser_run(args.site, args.seed) for _ in range(args.repeat)]
    load = max(load, os.getloadavg()[0])
    native_wall = min(n[0] for n in natives)
    native_step = min(n[2] / n[1] for n in natives)
    browser_wall = min(b[0] for b in browsers)
    undrawn = [undrawn_figures(b[2]) for b in browsers]
    wasm_step = min(u["mean"] for u in undrawn)
    facts = natives[0][3]
    frames = facts["frames"]
    print(f"speed (seed {args.seed}, {facts['outcome']}, {facts['sim_seconds']} game s, {frames} frames, best of {args.repeat}, "
          f"load average up to {load:.1f}):")
    print(f"  native headless  {native_wall:.3f} s wall = {facts['sim_seconds'] / native_wall:.0f} x real time (start-up included)")
    print(f"  browser (fast)   {browser_wall:.3f} s wall = {facts['sim_seconds'] / browser_wall:.0f} x real time; "
          f"page/native {native_wall / browser_wall:.2f}")
    print(f"  frame step       native {native_step:.4f} ms (frame loop / {natives[0][1]} frames); "
          f"wasm {wasm_step:.4f} ms (undrawn frames, {undrawn[0]['count']} of {browsers[0][2]['all']['count']}): "
          f"wasm at {native_step / wasm_step:.2f} of native speed")
    print("  each run         native " + ", ".join(f"{n[2] / n[1]:.4f}" for n in natives) + " ms; wasm "
          + ", ".join(f"{u['mean']:.4f}" for u in undrawn) + " ms")
    print(f"  page clock       step {max(b[3] for b in browsers) * 1000:.1f} us, cross-origin isolated: {all(b[4] for b in browsers)}")
    same = all(json.dumps(b[1], sort_keys=True) == json.dumps(facts, sort_keys=True) for b in browsers)
    print(f"  summaries identical to the desktop's: {same}")


def first_frame_figures(args):
    count = max(3, args.repeat)
    for busy in [0] + ([args.busy] if args.busy else []):
        times, sent, seen = first_frames(args.site, count, busy)
        print(f"first frame after navigation ({busy} busy loops, load average up to {seen:.1f}): median {statistics.median(times):.0f} ms, "
              f"best {times[0]:.0f}, worst {times[-1]:.0f} (of {len(times)}, fresh profile each)")
    print(f"download: {sent} bytes served compressed (gzip 9) for the first frame ({sent / 1e6:.2f} MB)")
    for name in sorted(os.listdir(args.site)):
        path = os.path.join(args.site, name)
        with open(path, "rb") as f:
            raw = f.read()
        print(f"  {name:16} {len(raw):>9} bytes, {len(gzip.compress(raw, 9)):>9} gzip")


def fight_figures(args):
    drawn, refresh, run = fight(args.site, args.seed)
    print(f"fight (seconds 20 to {run['sim_seconds']:.0f}, {run['enemies_killed']} riders down so far):")
    print(f"  frame step of drawn frames: count {drawn['count']}, mean {drawn['mean']:.2f} ms, median {drawn['median']:.2f}, "
          f"p95 {drawn['p95']:.2f}, p99 {drawn['p99']:.2f}, max {drawn['max']:.2f}")
    print(f"  display refresh intervals: count {refresh['count']}, median {refresh['median']:.2f} ms, p95 {refresh['p95']:.2f}, "
          f"p99 {refresh['p99']:.2f}, max {refresh['max']:.2f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--busy", type=int, default=0, help="also measure the first frame while this many busy loops run")
    parser.add_argument("--sections", default="speed,first-frame,fight", help="which figures, comma-separated")
    args = parser.parse_args()
    sections = set(args.sections.split(","))
    if "speed" in sections:
        speed(args)
    if "first-frame" in sections:
        first_frame_figures(args)
    if "fight" in sections:
        fight_figures(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
