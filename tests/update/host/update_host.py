#!/usr/bin/env python3
"""A local HTTPS update host for the tests and the benchmark.

Serves the files under --www over TLS on two ports of 127.0.0.1: one with a certificate from
the test CA (which the tests trust) and one from a CA nobody trusts. A file NAME.rule beside a
served path changes the answer for that path: {"status": 301, "location": "...",
"length": 123 or null (the declared Content-Length; null sends none), "cut": bytes of body sent
before the connection is dropped, "stall": seconds to wait after the headers and the cut part}.
Every request's path is appended to --log before it is answered.
"""
import argparse
import json
import os
import ssl
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CHUNK = 1 << 20


def make_handler(www, log_path, log_lock):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "local-update-host"

        def log_message(self, *args):
            pass

        def do_GET(self):
            with log_lock, open(log_path, "a", encoding="utf-8") as log:
                log.write(self.path + "\n")
            local = os.path.normpath(os.path.join(www, self.path.lstrip("/").split("?")[0]))
            if not local.startswith(www):
                self.answer_status(403)
                return
            rule = {}
            if os.path.isfile(local + ".rule"):
                with open(local + ".rule", encoding="utf-8") as f:
                    rule = json.load(f)
            exists = os.path.isfile(local)
            if not exists and not rule:
                self.answer_status(404)
                return
            size = os.path.getsize(local) if exists else 0
            self.send_response(rule.get("status", 200))
            if "location" in rule:
                self.send_header("Location", rule["location"])
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Connection", "close")
            declared = rule.get("length", size)
            if declared is not None:
                self.send_header("Content-Length", str(declared))
            self.end_headers()
            self.close_connection = True
            limit = rule.get("cut", size)
            if exists and limit > 0:
                with open(local, "rb") as f:
                    left = limit
                    while left > 0:
                        block = f.read(min(CHUNK, left))
                        if not block:
                            break
                        self.wfile.write(block)
                        left -= len(block)
            self.wfile.flush()
            if rule.get("stall"):
                time.sleep(float(rule["stall"]))

        def answer_status(self, status):
            self.send_response(status)
            self.send_header("Content-Length", "0")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True

    return Handler


def serve(www, log_path, cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server = ThreadingHTTPServer(("127.0.0.1", 0), make_handler(www, log_path, threading.Lock()))
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--www", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--pki", required=True)
    parser.add_argument("--ports", required=True)
    args = parser.parse_args()
    www = os.path.realpath(args.www)
    trusted = serve(www, args.log, os.path.join(args.pki, "server.pem"), os.path.join(args.pki, "server.key"))
    rogue = serve(www, args.log, os.path.join(args.pki, "rogue.pem"), os.path.join(args.pki, "rogue.key"))
    # Written last and renamed into place: its presence means both ports answer.
    with open(args.ports + ".new", "w", encoding="ascii") as f:
        f.write(f"{trusted} {rogue}\n")
    os.replace(args.ports + ".new", args.ports)
    threading.Event().wait()


if __name__ == "__main__":
    main()
