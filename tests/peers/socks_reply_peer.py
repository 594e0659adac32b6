#!/usr/bin/python3
"""A scripted SOCKS 4/5 server for the HTTP client's tests.

Takes one connection after another on 127.0.0.1:PORT; for the n-th it grants
the SOCKS request and sends the n-th reply file in the same packet as the
grant, before the client has sent anything; then it keeps the client's HTTP
request in the record folder and closes.

    socks_reply_peer.py PORT RECORD_FOLDER REPLY_FILE...
"""

import os
import socket
import sys

PORT, RECORDS, REPLIES = int(sys.argv[1]), sys.argv[2], sys.argv[3:]


def read_exactly(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise OSError("closed")
        data += chunk
    return data


def read_until_zero(conn):
    data = b""
    while not data.endswith(b"\0"):
        data += read_exactly(conn, 1)
    return data


def grant(conn):
    version = read_exactly(conn, 1)
    if version == b"\x04":
        head = read_exactly(conn, 7)
        read_until_zero(conn)  # user
        if head[3:7] == b"\0\0\0\x01":  # 4A: the host name follows
            read_until_zero(conn)
        return b"\x00\x5a" + b"\0" * 6
    methods = read_exactly(conn, ord(read_exactly(conn, 1)))
    conn.sendall(b"\x05\x00" if b"\x00" in methods else b"\x05\xff")
    request = read_exactly(conn, 4)
    kind = request[3]
    read_exactly(conn, 4 if kind == 1 else 16 if kind == 4 else ord(read_exactly(conn, 1)))
    read_exactly(conn, 2)
    return b"\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50"


server = socket.socket()
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", PORT))
server.listen(4)
open(os.path.join(RECORDS, "listening"), "w").close()  # a probe connection would take a reply
for number, reply_file in enumerate(REPLIES, 1):
    conn, _ = server.accept()
    with conn:
        conn.settimeout(30)
        conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        try:
            with open(reply_file, "rb") as f:
                conn.sendall(grant(conn) + f.read())  # one packet: grant and reply together
            request = b""
            while b"\r\n\r\n" not in request:
                chunk = conn.recv(4096)
                if not chunk:
                    break
                request += chunk
            name = os.path.join(RECORDS, "%04d.req" % number)
            with open(name + ".part", "wb") as f:
                f.write(request)
            os.rename(name + ".part", name)
            conn.shutdown(socket.SHUT_WR)
            while conn.recv(4096):
                pass
        except OSError:
            pass
