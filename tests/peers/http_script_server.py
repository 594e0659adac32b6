#!/usr/bin/python3
"""A scripted HTTP server for the HTTP client's tests.

Listens on 127.0.0.1 on the two ports given, answers each request by the
path it asks for (see REPLIES) and keeps the exact bytes of every request
in the record folder, one file per request, numbered in arrival order.

    http_script_server.py PORT SECOND_PORT RECORD_FOLDER
"""

import os
import socket
import struct
import sys
import threading
import time

PORT, SECOND_PORT, RECORDS = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
record_lock = threading.Lock()
record_count = 0


def reply(status, headers=(), body=b"", version=b"HTTP/1.0"):
    lines = [version + b" " + status] + [h.encode() if isinstance(h, str) else h for h in headers]
    return b"\r\n".join(lines) + b"\r\n\r\n" + body


def moved(location, body=b""):
    return reply(b"302 Found", ["Location: " + location, "Content-Length: %d" % len(body)], body)


def ok(body, content_type="text/plain", extra=()):
    return reply(b"200 OK", ["Content-Type: " + content_type, "Content-Length: %d" % len(body)] + list(extra), body)


def answer(path):
    """The reply for a path: bytes, or a callable that serves the connection itself."""
    here = "http://127.0.0.1:%d" % PORT
    if path == "/plain":
        return ok(b"hello")
    if path == "/ENG/version_mk.html":
        return ok(b"<version>1.5</version>", "text/html")
    if path == "/redirect/absolute":
        return moved("/plain")
    if path == "/dir/relative":
        return moved("target?x=1#part")
    if path == "/dir/target?x=1":
        return ok(b"relative target")
    if path == "/redirect/port":
        return moved("http://127.0.0.1:%d/plain" % SECOND_PORT)
    if path == "/redirect/https":
        return moved("https://127.0.0.1:%d/plain" % PORT, b"moved elsewhere")
    if path == "/redirect/upper":
        return moved("HTTP://127.0.0.1:%d/plain" % PORT)
    if path == "/redirect/file":
        return moved("file:///etc/passwd")
    if path.startswith("/loop/"):
        return moved("/loop/%d" % (int(path[6:]) + 1))
    if path.startswith("/chain/"):
        # Each redirection's header is 7 KB: the chain's together pass the bound of one.
        step = int(path[7:])
        padding = b"X-Padding: " + b"p" * 7000
        return reply(b"302 Found", ["Location: /chain/%d" % (step + 1), padding, "Content-Length: 0"]) if step < 10 \
            else ok(b"end of chain")
    if path == "/redirect/post":
        return moved(here + "/plain")
    if path == "/cookie":
        return ok(b"c", extra=["Set-Cookie: first=1; path=/", "Set-Cookie:second=2"])
    if path == "/range":
        return reply(b"206 Partial Content", ["Content-Range: bytes 100-199/1000", "Content-Length: 100",
                                              "Accept-Ranges: bytes"], b"r" * 100)
    if path == "/empty":
        return keep_open(reply(b"200 OK", ["Content-Length: 0"]))
    if path == "/noheader":
        return b"<HTML><BODY>page</BODY></HTML>\r\nsecond line\r\nthird"
    if path == "/missing":
        return reply(b"404 Not Found", ["Content-Type: text/html"], b"<html>no such page</html>")
    if path == "/longline":
        return reply(b"200 OK", [b"X-Long: " + b"a" * 8192], b"body that must not arrive")
    if path == "/longline-exact":
        return reply(b"200 OK", [b"X-Long: " + b"a" * (8192 - 10)], b"body of a header just short of the limit")
    if path == "/cutheader":
        return b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Len"
    if path == "/cutheader-location":
        return b"HTTP/1.0 302 Found\r\nLocation: /plain\r\n"
    if path == "/nothing":
        return b""
    if path == "/redirect/latin1":  # "\xE4" is a letter in Latin-1, not in ASCII
        return reply(b"302 Found", [b"Location: \xe4x://127.0.0.1/plain", "Content-Length: 0"])
    if path == "/redirect/cr":
        return moved("/plain\rX-Injected: 1")
    if path == "/a%20b":
        return ok(b"blank")
    if path == "/silent":
        return keep_open(b"")
    if path == "/short":
        return reply(b"200 OK", ["Content-Length: 1000"], b"0123456789")
    if path == "/setup.exe":
        return ok(b"<html>an error page</html>", "text/html")
    if path == "/status11":
        return reply(b"200 OK", ["Content-Length: 2"], b"11", version=b"HTTP/1.1")
    if path == "/unknown-length":
        return reply(b"200 OK", ["Content-Type: text/plain"], b"until the end")
    # Servers that lie, hold or flood. The flooding ones answer every path
    # below them, so a caller with a fixed path can be pointed at them too.
    if path == "/held":
        return keep_open(ok(b"hello"))
    if path == "/beyond-length":
        return reply(b"200 OK", ["Content-Length: 100"], b"d" * 100 + b"x" * 400)
    if path == "/continue":
        return b"HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n" + ok(b"hello")
    if path == "/continue-only":
        return b"HTTP/1.1 100 Continue\r\n\r\n"
    if path == "/not-http":
        return keep_open(b"SSH-2.0-Server\r\n\r\nhello")
    if path == "/no-status-code":
        return b"HTTP/1.0 OK\r\nContent-Length: 2\r\n\r\nhi"
    # Chunked replies, and lengths that cannot be read.
    if path == "/chunked":  # 20 bytes of text in 31 of framing; held open past the last chunk
        return keep_open(reply(b"200 OK", ["Transfer-Encoding: chunked"],
                               b"7\r\nchunked\r\nD\r\n reply, whole\r\n0\r\n\r\n"))
    if path == "/chunked-ext":  # extensions, upper-case sizes, trailers, and a length the chunks override
        return reply(b"200 OK", ["Content-Length: 3", "Transfer-Encoding: Chunked"],
                     b"A;name=value\r\n0123456789\r\n1B \r\n" + b"x" * 27 + b"\r\n0\r\nX-Trailer: 1\r\n\r\n")
    if path == "/chunked-large":  # chunks larger than any receive, in pieces
        data = bytes((i * 131 + i // 4093) & 0xFF for i in range(300000))
        return in_pieces(b"HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                         + b"%x\r\n" % len(data) + data + b"\r\n2\r\nok\r\n0\r\n\r\n", 7919)
    if path == "/chunked-bytewise":  # every line end and size split between arrivals
        return in_pieces(b"HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                         b"4\r\nWiki\r\n5\r\npedia\r\n0\r\n\r\n", 1)
    if path == "/chunked-cut":
        return reply(b"200 OK", ["Transfer-Encoding: chunked"], b"5\r\nhel")
    if path == "/chunked-reset":
        return reset_after(reply(b"200 OK", ["Transfer-Encoding: chunked"], b"5\r\nhel"))
    if path == "/chunked-bad":
        return keep_open(reply(b"200 OK", ["Transfer-Encoding: chunked"], b"5\r\nhello\r\nzz\r\nmore\r\n0\r\n\r\n"))
    if path == "/gzip-coded":
        return keep_open(reply(b"200 OK", ["Transfer-Encoding: gzip"], b"\x1f\x8b\x08\x00"))
    if path.startswith("/length/"):
        return keep_open(reply(b"200 OK", ["Content-Length: " + path[8:]], b"hello"))
    if path == "/length-twice":
        return keep_open(reply(b"200 OK", ["Content-Length: 5", "Content-Length: 6"], b"hello!"))
    if path.startswith("/fields/"):
        return reply(b"200 OK", ["X-Field-%d: %d" % (i, i) for i in range(int(path[8:]))] + ["Content-Length: 2"], b"ok")
    if path.startswith("/flood-header"):
        return flood(b"HTTP/1.0 200 OK\r\n", b"X-Flood: " + b"f" * 60 + b"\r\n")
    if path.startswith("/flood-continue"):
        return flood(b"", b"HTTP/1.1 100 Continue\r\n\r\n")
    if path.startswith("/flood-body"):
        return flood(b"HTTP/1.0 200 OK\r\n\r\n", b"b" * 64)
    if path == "/drip":
        return drip(b"HTTP/1.0 200 OK\r\n\r\n")
    return reply(b"404 Not Found", ["Content-Length: 9"], b"not found")


def keep_open(data):
    """Sends the bytes, then holds the connection until the client closes it."""
    def serve(conn):
        if data:
            conn.sendall(data)
        conn.settimeout(60)
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass
    return serve


def reset_after(data):
    """Sends the bytes, gives the client a moment to read them, then resets the connection."""
    def serve(conn):
        conn.sendall(data)
        time.sleep(0.2)
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    return serve


def in_pieces(data, size):
    """Sends the bytes in pieces of the size, each an arrival of its own, then holds the connection."""
    def serve(conn):
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            for i in range(0, len(data), size):
                conn.sendall(data[i:i + size])
                time.sleep(0.002)
        except OSError:
            return
        keep_open(b"")(conn)
    return serve


def flood(first, piece):
    """Sends the first bytes, then the piece over and over until the client goes."""
    def serve(conn):
        block = piece * (65536 // len(piece) + 1)
        try:
            conn.sendall(first)
            while True:
                conn.sendall(block)
        except OSError:
            pass
    return serve


def drip(first):
    """Sends the first bytes, then one byte every 0.2 s until the client goes."""
    def serve(conn):
        try:
            conn.sendall(first)
            while True:
                time.sleep(0.2)
                conn.sendall(b"d")
        except OSError:
            pass
    return serve


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n")[1:]:
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    while len(body) < length:
        chunk = conn.recv(65536)
        if not chunk:
            break
        body += chunk
    return head + b"\r\n\r\n" + body


def record(data, port):
    global record_count
    with record_lock:
        record_count += 1
        name = os.path.join(RECORDS, "%04d-%d.req" % (record_count, port))
        with open(name + ".part", "wb") as f:
            f.write(data)
        os.rename(name + ".part", name)


def handle(conn, port):
    with conn:
        conn.settimeout(30)
        try:
            request = read_request(conn)
            if not request:
                return
            record(request, port)
            target = request.split(b"\r\n", 1)[0].split(b" ")[1].decode("latin-1")
            if target.startswith("http://"):  # through a proxy: the whole address
                slash = target.find("/", 7)
                target = target[slash:] if slash >= 0 else "/"
            response = answer(target)
            if callable(response):
                response(conn)
            else:
                conn.sendall(response)
                conn.shutdown(socket.SHUT_WR)
                while conn.recv(4096):  # until the client has read it all and closed
                    pass
        except OSError:
            pass


def listen(port):
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", port))
    server.listen(16)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=handle, args=(conn, port), daemon=True).start()


threading.Thread(target=listen, args=(SECOND_PORT,), daemon=True).start()
listen(PORT)
