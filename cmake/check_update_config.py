#!/usr/bin/env python3
"""Checks the updater's build settings: a DNS host name and a P-256 public key in strict Base64."""
import base64
import binascii
import re
import sys

P = 2**256 - 2**224 + 2**192 + 2**96 - 1
B = 0x5AC635D8AA3A93E7B3EBBD55769886BC651D06B0CC53B0F63BCE3C3E27D2604B


def key_problem(text):
    if len(text) != 88 or not re.fullmatch(r"[A-Za-z0-9+/]{87}=", text):
        return "must be 88 characters of standard Base64 ending in ="
    try:
        raw = base64.b64decode(text, validate=True)
    except binascii.Error as error:
        return f"is no Base64: {error}"
    if base64.b64encode(raw).decode() != text:
        return "is not canonical Base64"
    if len(raw) != 65 or raw[0] != 4:
        return "must decode to 65 bytes of an uncompressed point (0x04, X, Y)"
    x = int.from_bytes(raw[1:33], "big")
    y = int.from_bytes(raw[33:], "big")
    if x >= P or y >= P or (y * y - (x * x * x - 3 * x + B)) % P != 0:
        return "is not a point on P-256"
    return None


def host_problem(text):
    label = r"[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
    if len(text) > 253 or not re.fullmatch(rf"{label}(\.{label})*", text):
        return "must be a DNS host name"
    return None


def main():
    key, host = sys.argv[1], sys.argv[2]
    problems = []
    if (p := key_problem(key)) is not None:
        problems.append(f"RELEASE_PUBLIC_KEY {p}")
    if (p := host_problem(host)) is not None:
        problems.append(f"UPDATE_HOST {p}")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
