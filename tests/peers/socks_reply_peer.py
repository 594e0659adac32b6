#!/usr/bin/python3
"""A scripted SOCKS 4/5 server for the HTTP client's tests.

Takes one connection after another on 127.0.0.1:PORT; for the n-th it
answers the SOCKS dialogue as its behaviour says and, when it grants, sends
the n-th reply file in the same packet as the grant, before the client has
sent anything; then it keeps the client's HTTP request in the record folder
and closes.

    socks_reply_peer.py PORT RECORD_FOLDER BEHAVIOUR REPLY_FILE...

Behaviours (SOCKS 5; SOCKS 4 is always granted):
    grant             grants whatever is asked
    flood             grants, then sends 64 KiB blocks after the reply until the client goes
    password          wants user "user" and password "secret" (method 2); refuses other methods
    garbage           answers the greeting with an HTTP error page
    bad-address-type  grants with a bound address of type 9
"""

import os
import socket
import sys

PORT, RECORDS, BEHAVIOUR, REPLIES = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4:]


class Refused(Exception):
    """The dialogue ended with a refusal that has gone out."""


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


def authenticate(conn, methods):
    if b"\x02" not in methods:
        conn.sendall(b"\x05\xff")
        raise Refused()
    conn.sendall(b"\x05\x02")
    read_exactly(conn, 1)
    user = read_exactly(conn, ord(read_exactly(conn, 1)))
    password = read_exactly(conn, ord(read_exactly(conn, 1)))
    if (user, password) != (b"user", b"secret"):
        conn.sendall(b"\x01\x01")
        raise Refused()
    conn.sendall(b"\x01\x00")


def grant(conn):
    version = read_exactly(conn, 1)
    if version == b"\x04":
        head = read_exactly(conn, 7)
        read_until_zero(conn)  # user
        if head[3:7] == b"\0\0\0\x01":  # 4A: the host name follows
            read_until_zero(conn)
        return b"\x00\x5a" + b"\0" * 6
    methods = read_exactly(conn, ord(read_exactly(conn, 1)))
    if BEHAVIOUR == "garbage":
        conn.sendall(b"HTTP/1.0 400 Bad Request\r\n\r\n")
        raise Refused()
    if BEHAVIOUR == "password":
        authenticate(conn, methods)
    else:
        conn.sendall(b"\x05\x00" if b"\x00" in methods else b"\x05\xff")
    request = read_exactly(conn, 4)
    kind = request[3]
    read_exactly(conn, 4 if kind == 1 else 16 if kind == 4 else ord(read_exactly(conn, 1)))
    read_exactly(conn, 2)
    if BEHAVIOUR == "bad-address-type":
        return b"\x05\x00\x00\x09\x00"
    return b"\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x50"


def flood(conn):
    block = b"b" * 65536
    while True:
        conn.sendall(block)


def serve(conn, number, reply_file):
    with open(reply_file, "rb") as f:
        conn.sendall(grant(conn) + f.read())  # one packet: grant and reply together
    if BEHAVIOUR == "flood":
        flood(conn)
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
            serve(conn, number, reply_file)
        except (OSError, Refused):
            pass
        try:
            conn.shutdown(socket.SHUT_WR)
            while conn.recv(4096):  # until the client has read it all and closed
                pass
        except OSError:
            pass
