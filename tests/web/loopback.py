"""A server on a free port of the loopback, for the page's checks and benches."""

import contextlib
import http.server
import threading


@contextlib.contextmanager
def serving(handler):
    """Serves with handler on a free port of 127.0.0.1 and yields the base address,
    http://127.0.0.1:PORT, without a final slash."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_port}"
    finally:
        server.shutdown()
        server.server_close()
