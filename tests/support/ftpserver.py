"""A loopback FTP server for the tests: python3 ftpserver.py ROOT LOG [MODE].

Serves ROOT on 127.0.0.1 at a free port, which it prints on its first line.
Accounts: $FTP_TEST_USER with every right and $FTP_TEST_USER_ro that may only
read, both with $FTP_TEST_PASSWORD. Every command is written to LOG.
MODE makes a misbehaving server:
  trickle      moves file data a few bytes a second, both ways
  size:N       reports every file's SIZE N bytes off its real size (N signed)
  flip         stores every file received with its last byte changed
  norename     refuses to rename a file onto a name starting with "Anexo-"
  droprename   renames a file onto a name starting with "Anexo-", then drops
               the line without answering
  dropfirstrename  drops the line at the first rename onto such a name, without
               renaming; renames as asked afterwards
  loserename   at a rename onto such a name loses the file and drops the line
  markupreply  refuses such a rename with a reply of 20,000 characters that
               looks like markup and holds control characters
"""
import logging
import os
import sys

try:
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
except ImportError as e:
    sys.exit("ftpserver.py: pyftpdlib is missing (%s): scripts/install-deps.sh installs "
             "python3-pyftpdlib" % e)

root, log = sys.argv[1], sys.argv[2]
mode = sys.argv[3] if len(sys.argv) > 3 else ""
user, password = os.environ["FTP_TEST_USER"], os.environ["FTP_TEST_PASSWORD"]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
authorizer.add_user(user + "_ro", password, root, perm="elr")
logging.basicConfig(filename=log, level=logging.DEBUG)

size_offset = int(mode[len("size:"):]) if mode.startswith("size:") else 0
renames_dropped = 0


class Handler(FTPHandler):
    def ftp_SIZE(self, path):
        if size_offset and self.fs.isfile(path):
            self.respond("213 %d" % (self.fs.getsize(path) + size_offset))
            return
        return super().ftp_SIZE(path)

    def ftp_RNTO(self, path):
        global renames_dropped
        if not os.path.basename(path).startswith("Anexo-") or not self._rnfr:
            return super().ftp_RNTO(path)
        if mode == "norename":
            self._rnfr = None
            self.respond("550 Renaming refused.")
            return
        if mode == "markupreply":
            self._rnfr = None
            self.respond("550 <b>Cota</b><!--\x1b[31m\x07\t" + "x" * 20000 + "\x7f")
            return
        if mode == "dropfirstrename" and renames_dropped:
            return super().ftp_RNTO(path)
        if mode in ("droprename", "dropfirstrename", "loserename"):
            source, self._rnfr = self._rnfr, None
            if mode == "droprename":
                os.rename(source, path)
            elif mode == "loserename":
                os.remove(source)
            renames_dropped += 1
            # The work is done (or not) and the answer never leaves.
            self.close()
            return
        return super().ftp_RNTO(path)

    def on_file_received(self, file):
        if mode == "flip" and os.path.getsize(file) > 0:
            with open(file, "r+b") as f:
                f.seek(-1, os.SEEK_END)
                last = f.read(1)
                f.seek(-1, os.SEEK_END)
                f.write(bytes([last[0] ^ 0xFF]))


class Trickle(ThrottledDTPHandler):
    # Bytes a second, in sends and reads of at most that much.
    read_limit = 4
    write_limit = 4


handler = Handler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0.1  # a wrong password need not cost seconds
if mode == "trickle":
    handler.dtp_handler = Trickle
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
