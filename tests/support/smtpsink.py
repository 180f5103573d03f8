"""A loopback SMTP sink for the tests: python3 smtpsink.py FOLDER [MODE].

Listens on 127.0.0.1 at a free port, which it prints on its first line, and
writes each message it accepts to FOLDER as N.json: the envelope, the raw
message and its subject, headers and body as a mail reader decodes them.
The file is written before the server answers the end of the data, so a
client that got its reply finds it there.
MODE makes a misbehaving server:
  recusa   answers every message with 554
  mudo     accepts connections and never says a word
"""
import asyncio
import email
import email.policy
import json
import os
import socket
import sys
import time

try:
    from aiosmtpd.smtp import SMTP
except ImportError as e:
    sys.exit("smtpsink.py: aiosmtpd is missing (%s): scripts/install-deps.sh installs "
             "python3-aiosmtpd" % e)

folder = sys.argv[1]
mode = sys.argv[2] if len(sys.argv) > 2 else ""


class Sink:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        if mode == "recusa":
            return "554 5.7.1 Mensagem recusada"
        raw = envelope.original_content or envelope.content
        message = email.message_from_bytes(raw, policy=email.policy.default)
        Sink.count += 1
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "raw": raw.decode("utf-8", "replace"),
            "headers": [[k, str(v)] for k, v in message.items()],
            "subject": str(message["Subject"]),
            "body": message.get_content(),
        }
        path = os.path.join(folder, "%d.json" % Sink.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 OK"


if mode == "mudo":
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        time.sleep(3600)


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Sink(), decode_data=False, enable_SMTPUTF8=True), "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


asyncio.run(main())
