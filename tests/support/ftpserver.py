"""A loopback FTP server for the tests: python3 ftpserver.py ROOT LOG.

Serves ROOT on 127.0.0.1 at a free port, which it prints on its first line.
Accounts: $FTP_TEST_USER with every right and $FTP_TEST_USER_ro that may only
read, both with $FTP_TEST_PASSWORD. Every command is written to LOG.
"""
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, log = sys.argv[1], sys.argv[2]
user, password = os.environ["FTP_TEST_USER"], os.environ["FTP_TEST_PASSWORD"]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
authorizer.add_user(user + "_ro", password, root, perm="elr")
logging.basicConfig(filename=log, level=logging.DEBUG)

handler = FTPHandler
handler.authorizer = authorizer
handler.auth_failed_timeout = 0.1  # a wrong password need not cost seconds
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
