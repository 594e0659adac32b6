"""A real SMTP server for the tests: aiosmtpd on 127.0.0.1 with AUTH PLAIN,
LOGIN and CRAM-MD5 (the last through a handler method).

Each message received is kept as <dir>/msg-<n>.eml (the bytes as received,
dot-stuffing undone) with <dir>/msg-<n>.env holding the login, the sender
and the recipients, one per line. The port goes into --port-file once the
server listens.

Run with /usr/bin/python3 (Debian's aiosmtpd).
"""
import argparse
import asyncio
import hmac
import os
import time

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, folder, user, password):
        self.folder = folder
        self.user = user.encode()
        self.password = password.encode()
        self.count = 0

    async def auth_CRAM__MD5(self, server, args):
        challenge = ("<%d.%d@127.0.0.1>" % (os.getpid(), time.time_ns())).encode()
        answer = await server.challenge_auth(challenge)
        if not answer or b" " not in answer:
            return AuthResult(success=False, handled=False)
        user, digest = answer.rsplit(b" ", 1)
        expected = hmac.new(self.password, challenge, "md5").hexdigest().encode()
        ok = user == self.user and hmac.compare_digest(digest, expected)
        # "handled" left True would send no reply at all on a failure.
        return AuthResult(success=ok, handled=ok, auth_data=LoginPassword(user, b""))

    async def handle_DATA(self, server, session, envelope):
        name = os.path.join(self.folder, "msg-%d" % self.count)
        self.count += 1
        with open(name + ".eml", "wb") as out:
            out.write(envelope.original_content)
        login = session.login_data.decode() if isinstance(session.login_data, bytes) else ""
        with open(name + ".env", "w") as out:
            out.write("\n".join([login, envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refused"):
            return "550 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--auth-required", action="store_true")
    args = parser.parse_args()
    handler = Handler(args.dir, args.user, args.password)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and \
            auth_data.login == handler.user and auth_data.password == handler.password
        return AuthResult(success=ok, handled=ok, auth_data=auth_data)

    loop = asyncio.new_event_loop()
    server = loop.run_until_complete(loop.create_server(
        lambda: SMTP(handler, hostname="peer.test", auth_require_tls=False,
                     auth_required=args.auth_required, authenticator=authenticator),
        "127.0.0.1", 0))
    port = server.sockets[0].getsockname()[1]
    with open(args.port_file + ".tmp", "w") as out:
        out.write("%d\n" % port)
    os.rename(args.port_file + ".tmp", args.port_file)
    loop.run_forever()


if __name__ == "__main__":
    main()
