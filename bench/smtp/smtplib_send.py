"""Sends a message file with Python's smtplib to 127.0.0.1:<port>, <rounds>
times, and prints the best time of one whole session in seconds.
Usage: smtplib_send.py <port> <message file> <from> <to> <rounds>
"""
import smtplib
import sys
import time


def main():
    port, path, sender, recipient, rounds = sys.argv[1:6]
    with open(path, "rb") as f:
        message = f.read()
    best = None
    for _ in range(int(rounds)):
        start = time.perf_counter()
        with smtplib.SMTP("127.0.0.1", int(port)) as client:
            client.sendmail(sender, [recipient], message)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    print("%.6f" % best)


if __name__ == "__main__":
    main()
