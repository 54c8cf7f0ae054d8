#!/usr/bin/env python3
"""A local stand-in for Amplitude's HTTP V2 upload and the attribution service's server-to-server API,
for the uploader's tests. Listens on 127.0.0.1 only, on a free port written to <folder>/port once ready.

It behaves as the services document:
  POST /2/httpapi   {"api_key", "events"}: the key must be the expected one (400 "Invalid API key",
                    echoing it, as a careless service might); 2,000 events or 1,000,000 bytes or more
                    give 413; an event without event_type or device_id, or named "BAD_EVENT", gives
                    400 naming its position in events_with_invalid_fields (and nothing is taken);
                    otherwise 200 {"code": 200, "events_ingested": N}. Copies (by insert_id) are
                    dropped, as the real service does.
  POST /session     registers the device named by the form (app_token, environment, device id).
  POST /event       needs a registered device (else 404 "Device not found"); event token "bad000" is
  POST /ad_revenue  refused (400); ad revenue needs source=publisher and ad_impressions_count.
                    Every request needs "Authorization: Bearer <expected token>" (else 401). Success:
                    200 {"status": "OK"}. Copies are not dropped.

<folder>/behaviour.json (read again whenever it changes) can make it misbehave:
  {"queue": [...], "chaos": {"seed": N, "weights": {behaviour: weight}}, "hang_seconds": S,
   "slow_seconds": S, "max_events": N, "name_bad_events": bool, "amplitude_key": K, "adjust_token": T}
Each request takes the next behaviour of "queue", else one drawn from "chaos", else "ok":
  ok, slow (waits, then ok), error-200 (200 whose body reports an error; nothing taken), 301, 400, 404,
  413, 429, 500 (that answer; nothing taken), hang (takes the request, then never answers), cut-before
  (closes the connection without taking it), cut-after (takes it, then closes without an answer).

Records: <folder>/requests.jsonl (method, path, authorization, content_type, body, status or null,
behaviour) and <folder>/taken.jsonl (what the service took: {"service": "amplitude", "insert_id",
"event", "copy"} per event, {"service": "adjust", "path", "fields"} per request)."""

import http.server
import json
import os
import random
import sys
import threading
import time
import urllib.parse

folder = sys.argv[1]
lock = threading.Lock()
config_text = None
config = {}
queue = []
chaos = None
amplitude_ids = set()
devices = set()


def reload_config():
    global config_text, config, queue, chaos
    try:
        with open(os.path.join(folder, "behaviour.json"), encoding="utf-8") as f:
            text = f.read()
    except OSError:
        text = "{}"
    if text == config_text:
        return
    config_text = text
    try:
        config = json.loads(text)
    except ValueError:
        config = {}
    queue = list(config.get("queue", []))
    chaos = None
    if "chaos" in config:
        chaos = (random.Random(config["chaos"].get("seed", 1)), config["chaos"]["weights"])


def next_behaviour():
    reload_config()
    if queue:
        return queue.pop(0)
    if chaos:
        generator, weights = chaos
        names = sorted(weights)
        return generator.choices(names, [weights[n] for n in names])[0]
    return "ok"


def append(name, record):
    with open(os.path.join(folder, name), "a", encoding="utf-8") as f:
        f.write(json.dumps(record) + "\n")


def device_of(fields):
    for key in ("gps_adid", "idfa", "adid", "web_uuid"):
        if fields.get(key):
            return "%s|%s|%s=%s" % (fields.get("app_token"), fields.get("environment"), key, fields[key])
    return None


def amplitude(body):
    """(status, answer, events to take)."""
    try:
        upload = json.loads(body)
        events = upload["events"]
        key = upload["api_key"]
    except (ValueError, KeyError, TypeError):
        return 400, {"code": 400, "error": "Invalid JSON request body"}, []
    expected = config.get("amplitude_key", "amp-key")
    if key != expected:
        return 400, {"code": 400, "error": "Invalid API key: %s" % key}, []
    if len(events) >= config.get("max_events", 2000) or len(body) >= 1_000_000:
        return 413, {"code": 413, "error": "Payload too large"}, []
    bad = [i for i, e in enumerate(events) if not isinstance(e, dict) or not e.get("event_type") or not e.get("device_id")
           or e.get("event_type") == "BAD_EVENT"]
    if bad:
        answer = {"code": 400, "error": "Request missing required field"}
        if config.get("name_bad_events", True):
            answer["events_with_invalid_fields"] = {"event_type": bad}
        return 400, answer, []
    return 200, {"code": 200, "events_ingested": len(events), "payload_size_bytes": len(body),
                 "server_upload_time": int(time.time() * 1000)}, events


def adjust(path, fields, authorization):
    """(status, answer, take)."""
    if authorization != "Bearer " + config.get("adjust_token", "s2s-token"):
        return 401, {"error": "Unauthorized"}, False
    if fields.get("s2s") != "1" or not fields.get("app_token"):
        return 400, {"error": "Missing app_token or s2s"}, False
    device = device_of(fields)
    if device is None:
        return 400, {"error": "Missing device id"}, False
    if path == "/session":
        devices.add(device)
        return 200, {"status": "OK"}, True
    if device not in devices:
        return 404, {"error": "Device not found"}, False
    if path == "/event":
        if not fields.get("event_token") or fields["event_token"] == "bad000":
            return 400, {"error": "Event token invalid"}, False
        return 200, {"status": "OK"}, True
    if path == "/ad_revenue":
        if fields.get("source") != "publisher" or "ad_impressions_count" not in fields:
            return 400, {"error": "Invalid ad revenue source or missing ad_impressions_count"}, False
        return 200, {"status": "OK"}, True
    return 404, {"error": "Not found"}, False


CANNED = {
    "400": (400, {"code": 400, "error": "Bad request"}),
    "404": (404, {"error": "Device not found"}),
    "413": (413, {"code": 413, "error": "Payload too large"}),
    "429": (429, {"code": 429, "error": "Too many requests for some devices and users"}),
    "500": (500, {"code": 500, "error": "Internal server error"}),
    "error-200": (200, {"error": "Internal error: try again later"}),
    "301": (301, {"error": "Moved Permanently"}),
}


class Service(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("utf-8", errors="replace")
        authorization = self.headers.get("Authorization", "")
        with lock:
            behaviour = next_behaviour()
            slow = config.get("slow_seconds", 0.5)
            hang = config.get("hang_seconds", 60)
        if behaviour == "slow":
            time.sleep(slow)
        with lock:
            if self.path == "/2/httpapi":
                status, answer, events = amplitude(body)
                take = status == 200
            else:
                fields = dict(urllib.parse.parse_qsl(body, keep_blank_values=True))
                status, answer, take = adjust(self.path, fields, authorization)
            if behaviour in CANNED:
                status, answer = CANNED[behaviour]
                take = False
            if behaviour == "cut-before":
                take = False
            if take:
                if self.path == "/2/httpapi":
                    for event in events:
                        insert_id = event.get("insert_id")
                        append("taken.jsonl", {"service": "amplitude", "insert_id": insert_id, "event": event,
                                               "copy": insert_id in amplitude_ids})
                        if insert_id:
                            amplitude_ids.add(insert_id)
                else:
                    append("taken.jsonl", {"service": "adjust", "path": self.path, "fields": fields})
            answered = behaviour not in ("hang", "cut-before", "cut-after")
            append("requests.jsonl", {"method": self.command, "path": self.path, "authorization": authorization,
                                      "content_type": self.headers.get("Content-Type", ""), "body": body,
                                      "status": status if answered else None, "behaviour": behaviour})
        if behaviour == "hang":
            time.sleep(hang)
        if not answered:
            self.close_connection = True
            return
        reply = json.dumps(answer).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Service)
with open(os.path.join(folder, "port.tmp"), "w", encoding="utf-8") as f:
    f.write(str(server.server_address[1]))
os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
server.serve_forever()
