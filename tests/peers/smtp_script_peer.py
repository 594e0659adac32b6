"""A scripted SMTP server for the tests: it takes one connection and plays a
script of steps from a JSON file, logging each line it reads to --log.

Steps: {"send": "text"} sends the text with CR LF; {"read": n} reads n
lines; {"data": true} reads lines up to the lone "."; {"hold": true} keeps
the connection open until the client closes it; {"sleep": seconds} waits;
{"close": true} closes; {"reset": true} resets the connection;
{"flood": "text", "count": n} sends the line n times in one go, without
"count" until the client closes; {"drip": "text", "every": seconds} sends
the line with CR LF one byte at a time.
The port goes into --port-file once the server listens.
"""
import argparse
import json
import os
import socket
import struct
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    with open(args.script) as f:
        steps = json.load(f)

    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    with open(args.port_file + ".tmp", "w") as out:
        out.write("%d\n" % listener.getsockname()[1])
    os.rename(args.port_file + ".tmp", args.port_file)

    conn, _ = listener.accept()
    reader = conn.makefile("rb")
    log = open(args.log, "wb", buffering=0)

    def read_line():
        line = reader.readline()
        if not line:
            raise EOFError
        log.write(line)
        return line

    try:
        for step in steps:
            if "send" in step:
                conn.sendall(step["send"].encode("latin-1") + b"\r\n")
            elif "read" in step:
                for _ in range(step["read"]):
                    read_line()
            elif "data" in step:
                while read_line() != b".\r\n":
                    pass
            elif "hold" in step:
                while reader.readline():
                    pass
            elif "sleep" in step:
                time.sleep(step["sleep"])
            elif "flood" in step:
                line = step["flood"].encode("latin-1") + b"\r\n"
                if "count" in step:
                    conn.sendall(line * step["count"])
                else:
                    block = line * max(1, 65536 // len(line))
                    while True:
                        conn.sendall(block)
            elif "drip" in step:
                for byte in step["drip"].encode("latin-1") + b"\r\n":
                    conn.sendall(bytes([byte]))
                    time.sleep(step["every"])
            elif "close" in step:
                break
            elif "reset" in step:
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                break
    except (EOFError, ConnectionError):
        pass
    log.write(b"[end]\n")
    conn.close()


if __name__ == "__main__":
    main()
