#!/usr/bin/env python3
"""The browser tests: the browser build in headless Chromium, driven over its DevTools protocol against
a local server on 127.0.0.1. Each test starts its own browser with a fresh profile (fresh storage).

  page_loading               the page reaches its first frame downloading each file once (the preloads
                             used), also when the host serves the code under a wrong type; with the
                             code missing, or in a browser too old for it, it says so
  autoplay_matches_desktop   the page loads, shows its first frame and plays a whole autoplay run of
                             Level1 from the seed in its address; the summary it hands out is compared
                             byte for byte with the desktop build's (build/dustwain --headless) for that seed
  touch_joystick_and_perk    the tap to play starts the sound; a touch drag on the joystick moves the
                             cowboy; a tap on a perk card picks it
  reload_keeps_progress      a reload keeps the stored preferences (mute, the legal terms' answer), counts
                             the next session as 2, and the
                             analytics outbox reaches a local recording server with no line lost or sent twice
                             (also across refused requests, Retry-After and the reload); lines refused
                             for good are set aside with the service's answer, the rest goes on
  hidden_tab_pauses          hiding the tab (another one in front) opens the pause panel; game time stands
                             still until RESUME is tapped
  phone_screenshot           390 x 844 at pixel ratio 3 with simulated insets: the safe area follows them;
                             the screenshot is written for a person to look at

Usage: run_browser_tests.py --site build-web/site --native build/dustwain [--only NAME ...] [--seed N]
       [--out DIR]   (screenshots and the failing runs' console go to DIR, default build-web/test-output)
Exit code 0 when every test passed, 1 otherwise.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
import serve  # noqa: E402

STATUS = "JSON.parse(Module.UTF8ToString(Module._dustwain_status()))"
FILE_PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def status(page):
    return page.evaluate(STATUS)


def preference(page, key):
    return page.evaluate(f"Module.UTF8ToString(Module.ccall('dustwain_preference', 'number', ['string'], [{json.dumps(key)}]))")


def read_file(page, path):
    """A file of the page's file system as text, or None."""
    return page.evaluate(f"(function() {{ try {{ return Module.FS.readFile({json.dumps(path)}, {{encoding: 'utf8'}}); }}"
                         f" catch (e) {{ return null; }} }})()")


def start_playing(page, first_visit=True):
    """Waits for the first frame under "tap to play", then taps it, as a player does; on a first visit
    accepts the legal terms the game asks for before play."""
    page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, "the first frame")
    page.wait_for("!document.getElementById('tap').classList.contains('hidden')", 10, "the tap-to-play prompt")
    page.tap(195, 422)
    page.wait_for(f"{STATUS}.playing && {STATUS}.frames > 10", 30, "frames after the tap")
    if first_visit:
        tap_text(page, "ACCEPT")
        page.wait_for("JSON.parse(Module.UTF8ToString(Module.ccall('dustwain_find_text', 'number', ['string'], ['ACCEPT']))).length === 0",
                      10, "the legal terms accepted")


def find_text(page, text):
    """The on-screen rectangles of the interface texts reading `text` (CSS pixels)."""
    return json.loads(page.evaluate(f"Module.UTF8ToString(Module.ccall('dustwain_find_text', 'number', ['string'], [{json.dumps(text)}]))"))


def tap_text(page, text):
    """Taps the middle of the button labelled `text`, once it is on screen."""
    found = f"JSON.parse(Module.UTF8ToString(Module.ccall('dustwain_find_text', 'number', ['string'], [{json.dumps(text)}]))).length > 0"
    page.wait_for(found, 10, f"the button {text!r}")
    rect = find_text(page, text)[0]
    page.tap(rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)


def png_colours(path):
    """The number of distinct colours in a PNG (8-bit RGB or RGBA, not interlaced), read with zlib only."""
    with open(path, "rb") as f:
        data = f.read()
    position, chunks = 8, []
    width = height = channels = 0
    while position < len(data):
        length = int.from_bytes(data[position:position + 4], "big")
        kind = data[position + 4:position + 8]
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        if row % 8 == 0:
            for x in range(0, stride, channels * 8):
                colours.add(bytes(line[x:x + 3]))
        previous = line
    return len(colours)


def test_autoplay_matches_desktop(args, out):
    # The seed asked for, and seed 1 (two different runs to their end popups).
    results = [autoplay_against_desktop(args, out, seed) for seed in sorted({args.seed, 1})]
    return "; ".join(results)


def autoplay_against_desktop(args, out, seed):
    with tempfile.TemporaryDirectory() as folder:
        summary_path = os.path.join(folder, "summary.json")
        subprocess.run([args.native, "--headless", "--autoplay", "--seed", str(seed), "--summary", summary_path,
                        "--data-dir", os.path.join(folder, "data")], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(summary_path, encoding="utf-8") as f:
            desktop = f.read()
    server = serve.start(args.site)
    try:
        with devtools.phone_page(server, f"autoplay&fast&seed={seed}") as (browser, page):
            page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, "the first frame")
            shot = os.path.join(out, f"autoplay-{seed}-first-frame.png")
            page.screenshot(shot)
            check(png_colours(shot) > 20, "the first frame looks blank (fewer than 20 colours on the page)")
            browser_summary = page.wait_for("window.dustwain.summary", 900, "the end of the autoplay run")
            times = status(page)["frameTimes"]
    finally:
        server.shutdown()
    check(json.loads(browser_summary)["outcome"] in ("win", "lose"), "the browser's run did not end: " + browser_summary[:200])
    # The benchmarks compare the undrawn frames with the desktop's: every frame is one or the other, and
    # a fast run leaves most of them undrawn.
    counts = {kind: times[kind]["count"] for kind in ("all", "drawn", "undrawn")}
    check(counts["drawn"] + counts["undrawn"] == counts["all"] and counts["undrawn"] > counts["drawn"] > 0,
          f"frame times split wrongly: {counts}")
    if browser_summary != desktop:
        import difflib
        diff = "\n".join(difflib.unified_diff(desktop.splitlines(), browser_summary.splitlines(), "desktop", "browser", lineterm=""))
        raise Failure(f"seed {seed}: the browser's summary differs from the desktop's:\n{diff}")
    return f"seed {seed}: {json.loads(desktop)['outcome']}, summaries identical ({len(desktop)} bytes)"


# How the page loads on hosts that serve its files well or badly, and in a browser too old for its code:
# (name, the .wasm's type or None for a missing file, script run before the page's, what the page must
# do: "start", or the words its error must hold).
LOADING_CASES = [
    ("as served", "application/wasm", None, "start"),
    ("wasm under another type", "application/octet-stream", None, "start"),
    ("no wasm on the host", None, None, ["dustwain.wasm", "404"]),
    ("a browser without vector instructions", "application/wasm", "WebAssembly.validate = function () { return false; };",
     ["too old", "Safari or iOS 16.4"]),
]


def test_page_loading(args, out):
    results = []
    for name, wasm_type, before, expected in LOADING_CASES:
        with tempfile.TemporaryDirectory() as folder:
            site = args.site
            if wasm_type is None:
                site = os.path.join(folder, "site")
                shutil.copytree(args.site, site)
                os.remove(os.path.join(site, "dustwain.wasm"))
            server = serve.start(site)
            if wasm_type:
                server.types[".wasm"] = wasm_type
            try:
                with devtools.Browser() as browser:
                    page = browser.new_page()
                    page.phone()
                    if before:
                        page.send("Page.addScriptToEvaluateOnNewDocument", {"source": before})
                    page.navigate(f"http://127.0.0.1:{server.server_address[1]}/?seed=1")
                    if expected == "start":
                        page.wait_for("window.dustwain && window.dustwain.firstFrame", 60, f"{name}: the first frame")
                    else:
                        error = page.wait_for("window.dustwain && window.dustwain.error", 60, f"{name}: the page's error")
                        shown = page.evaluate("document.getElementById('failure').textContent")
                        check(all(word in error for word in expected) and error in shown,
                              f"{name}: the page should say {expected}, it says {shown!r}")
                    requests = dict(server.requests)
            finally:
                server.shutdown()
        if expected == "start":
            # The preloaded downloads are the ones the scripts use: nothing is fetched twice (but the
            # code under a wrong type, which is fetched again whole after the streaming compile refused it).
            wasm_fetches = 2 if wasm_type != "application/wasm" else 1
            for path, times in (("/dustwain.wasm", wasm_fetches), ("/content.data", 1), ("/dustwain.js", 1), ("/content.js", 1)):
                check(requests.get(path) == times, f"{name}: {path} requested {requests.get(path)} times, expected {times}")
        results.append(f"{name}: {'first frame' if expected == 'start' else 'error shown'}")
    return "; ".join(results)


def test_touch_joystick_and_perk(args, out):
    server = serve.start(args.site)
    try:
        with devtools.phone_page(server, f"seed={args.seed}&level=Level1") as (browser, page):
            start_playing(page)
            # The audio output opens after the first frame, and the tap let it play.
            page.wait_for("Module.SDL2 && Module.SDL2.audio && Module.SDL2.audio.scriptProcessorNode && "
                          "Module.SDL2.audioContext.state === 'running'", 10, "the sound playing after the tap")
            before = status(page)["run"]["cowboy_position"]
            # Press in the lower half and drag right: the floating joystick appears under the finger.
            page.touch("touchStart", [(150, 640)])
            for step in range(1, 11):
                page.touch("touchMove", [(150 + 8 * step, 640)])
            page.wait_for(f"{STATUS}.run.cowboy_position[0] > {before[0] + 1.5}", 20, "the cowboy riding right")
            moved = status(page)["run"]["cowboy_position"]
            page.touch("touchEnd", [])
            check(abs(moved[1] - before[1]) < abs(moved[0] - before[0]), f"the cowboy went {before} -> {moved}, not mostly right")
            # A level-up from the debug menu, as a tester would: its button, then "Level Up".
            tap_text(page, "DBG")
            tap_text(page, "General")
            tap_text(page, "Level Up")
            cards = page.wait_for(f"{STATUS}.perkCards.length > 0 && {STATUS}.perkCards", 30, "the level-up popup's perk cards")
            # The cards slide in: tap once they stand still.
            settled, last = 0, None
            while settled < 3:
                time.sleep(0.1)
                cards = status(page)["perkCards"]
                settled = settled + 1 if cards == last else 0
                last = cards
            card = cards[0]
            page.tap(card["x"] + card["width"] / 2, card["y"] + card["height"] / 2)
            picked = page.wait_for(f"{STATUS}.perkCards.length === 0 && {STATUS}.run.perks_applied", 10, "the tapped perk applied")
            page.screenshot(os.path.join(out, "after-perk.png"))
    finally:
        server.shutdown()
    check(picked == [card["perk"]], f"tapped the card {card['perk']!r}, the run applied {picked}")
    return f"cowboy {before} -> {moved} by touch; tapped {card['perk']}, applied {picked}"


def site_with_endpoints(site, folder):
    """A copy of the site whose analytics settings name the recording server's paths (the content
    package made again, as a host would with its own settings)."""
    copy = os.path.join(folder, "site")
    shutil.copytree(site, copy)
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    content = os.path.join(folder, "content")
    shutil.copytree(source, content, ignore=shutil.ignore_patterns("*.md"))
    settings_path = os.path.join(content, "Resources", "Analytics", "Settings.json")
    with open(settings_path, encoding="utf-8") as f:
        settings = json.load(f)
    settings["browserAmplitudeUrl"] = "/collect/amplitude"
    settings["browserAdjustUrl"] = "/collect/adjust"
    with open(settings_path, "w", encoding="utf-8") as f:
        json.dump(settings, f, indent=4)
    packed = subprocess.run(["/usr/bin/python3", FILE_PACKAGER, os.path.join(copy, "content.data"), "--preload", f"{content}@/content",
                             f"{FONT}@{FONT}", f"--js-output={os.path.join(copy, 'content.js')}", "--no-node"],
                            capture_output=True, text=True, env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
    if packed.returncode != 0:
        raise Failure("packing the content again failed: " + packed.stderr[-2000:])
    return copy


OUTBOX = "/persistent/dustwain/analytics/"


def outbox_lines(page, name):
    lines = []
    for suffix in (".1", ""):
        text = read_file(page, OUTBOX + name + suffix)
        if text:
            lines += [line for line in text.split("\n") if line]
    return lines


def wait_until_settled(page, what):
    page.wait_for(f"{STATUS}.storageIdle && {STATUS}.outboxIdle", 60, what)


def test_reload_keeps_progress(args, out):
    recorder = serve.Recorder()
    recorder.refuse = 2  # the first two requests fail (asking for a 5 s pause): their lines must come again, once
    recorder.retry_after = 5
    # Refused for good: Amplitude names the first event of a batch as invalid; that line is set aside
    # with the answer and the rest goes on (the attribution service's refusals are tested natively: a
    # run holds a single attribution line, whose form post is checked here).
    recorder.scripted = [("/collect/amplitude", 400, {"code": 400, "error": "Invalid field values on some events",
                                                      "events_with_invalid_fields": {"event_type": [0]}})]
    with tempfile.TemporaryDirectory() as folder:
        site = site_with_endpoints(args.site, folder)
        server = serve.start(site, recorder=recorder)
        try:
            with devtools.phone_page(server, f"seed={args.seed}&level=Level1&debug-menu=off") as (browser, page):
                start_playing(page)
                check(preference(page, "Settings_Muted") in ("", "0"), "a fresh profile starts muted")
                page.send("Input.dispatchKeyEvent", {"type": "keyDown", "key": "m", "code": "KeyM", "windowsVirtualKeyCode": 77})
                page.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "m", "code": "KeyM", "windowsVirtualKeyCode": 77})
                page.wait_for(f"Module.UTF8ToString(Module.ccall('dustwain_preference', 'number', ['string'], ['Settings_Muted'])) === '1'",
                              10, "M muting the sound")
                page.wait_for(f"{STATUS}.outboxSent > 0", 60, "the first outbox lines accepted")
                wait_until_settled(page, "storage and outbox idle before the reload")
                first_user = json.loads(preference(page, "AnalyticsModule_User_Data"))
                first_session = first_user["sessionCount"]
                sent_before = len(recorder.accepted())

                page.evaluate("window.beforeTheReload = true")
                page.reload()
                page.wait_for("!window.beforeTheReload && window.dustwain && window.dustwain.started", 60, "the program after the reload")
                check(preference(page, "Settings_Muted") == "1", "the mute preference did not survive the reload")
                page.wait_for("(function(){ var t = Module.UTF8ToString(Module.ccall('dustwain_preference', 'number', ['string'],"
                              " ['AnalyticsModule_User_Data'])); return t && JSON.parse(t).sessionCount === 2; })()", 30, "session 2")
                page.wait_for("window.dustwain.firstFrame", 60, "the first frame after the reload")
                second_user = json.loads(preference(page, "AnalyticsModule_User_Data"))
                start_playing_again = page.evaluate("!document.getElementById('tap').classList.contains('hidden')")
                if start_playing_again:
                    page.tap(195, 422)
                page.wait_for(f"{STATUS}.frames > 30", 30, "frames of session 2")
                check(not find_text(page, "ACCEPT"), "the legal terms were asked again: the consent answer was not kept")
                page.wait_for(f"{STATUS}.outboxSent > 0", 60, "lines of session 2 accepted")
                wait_until_settled(page, "storage and outbox idle after the reload")
                amplitude_lines = outbox_lines(page, "amplitude.jsonl")
                adjust_lines = outbox_lines(page, "adjust.jsonl")
                amplitude_rejects = [json.loads(line) for line in outbox_lines(page, "amplitude.jsonl.rejects")]
                adjust_rejects = [json.loads(line) for line in outbox_lines(page, "adjust.jsonl.rejects")]
                journal = [json.loads(line) for line in outbox_lines(page, "amplitude.jsonl.sent")]
        finally:
            server.shutdown()
    check(first_session == 1, f"the first visit counted session {first_session}")
    check(second_user.get("cohortDateTime") == first_user.get("cohortDateTime"),
          f"the install date changed across the reload: {first_user.get('cohortDateTime')} -> {second_user.get('cohortDateTime')}")
    accepted = recorder.accepted()
    check(len(accepted) > sent_before, "nothing was sent after the reload")
    unavailable = [r for r in recorder.requests if r["status"] == 503]
    check(len(unavailable) == 2, f"expected the two refused requests to be tried, saw {len(unavailable)}")
    # The refusal asked for 5 s: the next request of that sender came no sooner (its own pause is 2 s).
    first = unavailable[0]
    service = "/collect/amplitude" if first["path"].startswith("/collect/amplitude") else "/collect/adjust"
    later = [r for r in recorder.requests if r["time"] > first["time"] and r["path"].startswith(service)]
    check(later and later[0]["time"] - first["time"] >= 4.5,
          f"Retry-After 5 was not honoured: the next request came {later[0]['time'] - first['time'] if later else None} s later")
    sent_events = []
    sent_forms = []
    sessions = 0
    for request in accepted:
        if request["path"] == "/collect/amplitude":
            body = json.loads(request["body"])
            check(body.get("api_key"), "an Amplitude batch without its api_key")
            sent_events += body["events"]
        elif request["path"] == "/collect/adjust/session":
            sessions += 1
        else:
            sent_forms.append(request["body"])
    ids = [event["insert_id"] for event in sent_events]
    duplicates = sorted({i for i in ids if ids.count(i) > 1})
    check(not duplicates, f"events sent twice: {duplicates}")
    kept = [json.loads(line) for line in amplitude_lines]
    kept_ids = [line["insert_id"] for line in kept]
    set_aside = [entry["id"] for entry in amplitude_rejects]
    check(len(set_aside) == 1 and amplitude_rejects[0]["status"] == 400 and "events_with_invalid_fields" in amplitude_rejects[0]["answer"]
          and amplitude_rejects[0]["reason"] == "refused by Amplitude",
          f"expected the one event Amplitude named to be set aside with its answer: {amplitude_rejects}")
    check(not set(set_aside) & set(ids), "an event set aside was also sent")
    missing = sorted(set(kept_ids) - set(ids) - set(set_aside))
    check(not missing, f"outbox lines neither accepted nor set aside: {missing}")
    check(sorted(ids + set_aside) == sorted(kept_ids), "the endpoint got events that are not in the outbox")
    check(not any("file" in record or "offset" in record for record in journal), f"the progress record is not the uploader's journal: {journal}")
    journaled = {i for record in journal for i in record.get("sent", [])}
    check(set(ids) <= journaled, f"events taken but not in the journal: {sorted(set(ids) - journaled)}")
    devices = {event.get("device_id") for event in sent_events}
    check(len(devices) == 1, f"the events name more than one device across the reload: {devices}")
    started = [line for line in kept if line["event_type"] == "LAUNCH_SESSION_STARTED"]
    check(len(started) == 2, f"expected two LAUNCH_SESSION_STARTED events (one per visit), got {len(started)}")
    check(not adjust_rejects, f"attribution lines set aside: {adjust_rejects}")
    check(adjust_lines and len(sent_forms) == len(adjust_lines) and len(set(sent_forms)) == len(sent_forms),
          f"adjust: {len(adjust_lines)} outbox lines, {len(sent_forms)} form posts ({len(set(sent_forms))} distinct)")
    check(all("insert_id=" not in form and "s2s=1" in form for form in sent_forms), f"attribution posts not in the service's form: {sent_forms}")
    check(sessions == (1 if adjust_lines else 0), f"the device's session was sent {sessions} times across the reload")
    return (f"session 1 then 2; mute and the terms' answer kept; {len(ids)} events in {sum(1 for r in accepted if r['path'] == '/collect/amplitude')} "
            f"batches, {len(sent_forms)} attribution posts after {sessions} device session, 2 refusals retried after Retry-After, "
            f"{len(set_aside)} refused event set aside, none lost or repeated")


def test_hidden_tab_pauses(args, out):
    server = serve.start(args.site)
    try:
        with devtools.phone_page(server, f"seed={args.seed}&level=Level1") as (browser, page):
            start_playing(page)
            check(not find_text(page, "RESUME"), "the pause panel is open before the tab was hidden")
            # Another tab comes to the front: this one is hidden, then shown again.
            other = browser.new_page()
            browser.send("Target.activateTarget", {"targetId": other.target})
            page.wait_for("document.visibilityState === 'hidden' && window.dustwain.reports.some(r => r[0] === 'visibility' && r[1] === 'hidden')",
                          10, "the page hidden")
            browser.send("Target.activateTarget", {"targetId": page.target})
            page.wait_for("document.visibilityState === 'visible'", 10, "the page shown again")
            page.wait_for(f"JSON.parse(Module.UTF8ToString(Module.ccall('dustwain_find_text', 'number', ['string'], ['RESUME']))).length > 0",
                          10, "the pause panel")
            paused_at = status(page)["run"]["sim_seconds"]
            frames = status(page)["frames"]
            page.wait_for(f"{STATUS}.frames > {frames + 30}", 10, "frames while paused")
            still = status(page)["run"]["sim_seconds"]
            tap_text(page, "RESUME")
            page.wait_for(f"{STATUS}.run.sim_seconds > {still + 0.5}", 10, "the game going on after RESUME")
    finally:
        server.shutdown()
    check(still == paused_at, f"game time went on while paused: {paused_at} -> {still}")
    return f"hidden tab opened the pause panel at {paused_at} s of game time; it stood still until RESUME"


def test_phone_screenshot(args, out):
    insets = (47, 0, 34, 0)  # top, right, bottom, left in CSS pixels: a notch and a home bar
    server = serve.start(args.site)
    try:
        with devtools.phone_page(server, f"seed={args.seed}&level=Level1", insets=insets) as (browser, page):
            start_playing(page)
            page.wait_for(f"{STATUS}.frames > 90", 30, "a second and a half of play")
            now = status(page)
            shot = os.path.join(out, "phone-390x844@3.png")
            page.screenshot(shot)
    finally:
        server.shutdown()
    check(now["screen"] == [1170, 2532], f"the canvas draws {now['screen']}, not 1170 x 2532 device pixels")
    top, right, bottom, left = (3 * v for v in insets)
    expected = [left, bottom, 1170 - left - right, 2532 - top - bottom]
    check([round(v) for v in now["safeArea"]] == expected, f"safe area {now['safeArea']}, expected {expected}")
    check(png_colours(shot) > 20, "the screenshot looks blank")
    return f"safe area {expected} (x, y from the bottom, width, height); screenshot {shot}"


TESTS = {
    "page_loading": test_page_loading,
    "autoplay_matches_desktop": test_autoplay_matches_desktop,
    "touch_joystick_and_perk": test_touch_joystick_and_perk,
    "reload_keeps_progress": test_reload_keeps_progress,
    "hidden_tab_pauses": test_hidden_tab_pauses,
    "phone_screenshot": test_phone_screenshot,
}


def main():
    parser = argparse.ArgumentParser(description="The browser tests.")
    parser.add_argument("--site", required=True)
    parser.add_argument("--native", required=True, help="the desktop program, for the summary comparison")
    parser.add_argument("--only", action="append", choices=sorted(TESTS), help="run only these tests")
    parser.add_argument("--seed", type=int, default=3)
    parser.add_argument("--out", default=None)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "dustwain.wasm")):
        print(f"browser tests: no browser build in {args.site} (tools/web build)", file=sys.stderr)
        return 2
    if not os.access(args.native, os.X_OK):
        print(f"browser tests: no desktop program at {args.native} (./test builds it)", file=sys.stderr)
        return 2
    out = args.out or os.path.join(os.path.dirname(os.path.abspath(args.site)), "test-output")
    os.makedirs(out, exist_ok=True)
    failed = 0
    for name in args.only or list(TESTS):
        started = time.time()
        try:
            detail = TESTS[name](args, out)
            print(f"PASS {name} ({time.time() - started:.1f} s): {detail}")
        except Exception as error:  # a failure, or the browser or server giving up
            failed += 1
            kind = "FAIL" if isinstance(error, Failure) else "ERROR"
            print(f"{kind} {name} ({time.time() - started:.1f} s): {error}")
            if not isinstance(error, (Failure, devtools.DevToolsError)):
                traceback.print_exc()
        sys.stdout.flush()
    print(f"{len(args.only or TESTS) - failed} of {len(args.only or TESTS)} browser tests passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
