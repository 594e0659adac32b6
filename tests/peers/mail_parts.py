"""Takes a received message apart with Python's email package.

Prints the message's content type, its decoded subject, then one line per
part:
"<content type> <Content-ID or -> <file>", writing each part's decoded
content into <out>/part-<i> (text as UTF-8 with LF line ends, pictures as
their bytes).
"""
import email
import email.policy
import os
import sys


def main():
    with open(sys.argv[1], "rb") as f:
        message = email.message_from_bytes(f.read(), policy=email.policy.default)
    out = sys.argv[2]
    print(message.get_content_type())
    print(message.get("Subject", ""))
    parts = list(message.iter_parts()) if message.is_multipart() else [message]
    for i, part in enumerate(parts):
        content = part.get_content()
        name = os.path.join(out, "part-%d" % i)
        with open(name, "wb") as f:
            if isinstance(content, str):
                content = content.replace("\r\n", "\n").encode("utf-8")
            f.write(content)
        print(part.get_content_type(), part.get("Content-ID", "-"), name)


if __name__ == "__main__":
    main()
