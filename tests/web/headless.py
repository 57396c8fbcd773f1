"""Headless Chromium over its DevTools protocol and a test server on
127.0.0.1, for the web tests that serve the built folder as hosts do."""
import functools
import http.server
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "harness"))
import cdp  # noqa: E402
from checks import done, wait_until  # noqa: E402


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    """Keeps the connections it has accepted and not yet closed, so that
    stopping it can end them too."""

    def __init__(self, *args):
        self.connections = set()
        self.connections_lock = threading.Lock()
        super().__init__(*args)

    def process_request(self, request, client_address):
        with self.connections_lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.connections_lock:
            self.connections.discard(request)
        super().shutdown_request(request)


def serve(folder, handler=QuietHandler, port=0):
    """Serves folder on 127.0.0.1 (a port of its own, or the one given, so
    that a restarted server keeps the origin); the server's address is
    server.url."""
    server = Server(("127.0.0.1", port), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    server.url = f"http://127.0.0.1:{server.server_address[1]}/"
    return server


def stop(server):
    """Stops serving, as a host gone away: no new connection, and none of
    those accepted answers again. Chromium opens connections ahead of its
    requests and keeps them idle; one accepted before the stop would
    otherwise still serve the page after it."""
    server.shutdown()
    server.server_close()
    with server.connections_lock:
        connections = list(server.connections)
    for connection in connections:
        try:
            connection.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass  # closed by its handler meanwhile


def run_cases(name, *cases):
    """Runs case(BUILT_WEB_FOLDER, work) for each case, the folder named
    first on the command line, work a private folder of the run's; answers
    the exit code."""
    built = sys.argv[1]
    work = tempfile.mkdtemp(prefix=f"quorvane-{name}.")
    try:
        for case in cases:
            case(built, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return done()


def start_chromium(profile, *switches):
    process = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--disable-features=BackForwardCache", *switches,
         "--remote-debugging-port=0", f"--user-data-dir={profile}", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def connected():
        session = cdp.Session(cdp.page_target(cdp.endpoint(profile))["webSocketDebuggerUrl"])
        session.call("Page.enable")
        return session

    # Until Chromium has written its port and listens: no file, a refused
    # connection, a port half written.
    session = wait_until(30, connected, ignoring=(OSError, LookupError, ValueError))
    if not session:
        raise SystemExit("Chromium gave no DevTools endpoint")
    return process, session


def stop_chromium(process):
    process.terminate()
    process.wait(timeout=30)


def evaluate(session, expression):
    result = session.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
    if "exceptionDetails" in result:
        return f"exception: {result['exceptionDetails'].get('exception', {}).get('description')}"
    return result["result"].get("value")


def wait_for(session, expression, seconds=30):
    """Polls until the expression gives true; answers whether it did."""
    def holds():
        try:
            return evaluate(session, expression) is True
        except RuntimeError as error:
            # Between two documents the old one's context is gone.
            if not any(word in str(error) for word in ("context", "navigated")):
                raise
            return False

    return bool(wait_until(seconds, holds))


# Chromium answers a navigation or a reload before the new document
# replaces the old one, which may be complete at the same address: the old
# one is marked first, and a wait is for a document without the mark.
MARK_OLD = "window.oldDocument = true"
NEW_AND_COMPLETE = "!window.oldDocument && document.readyState === 'complete'"


def reload(session):
    """Reloads the page as a user does (the HTTP cache revalidated, not
    bypassed); answers whether the new document loaded."""
    evaluate(session, MARK_OLD)
    session.call("Page.reload", ignoreCache=False)
    return wait_for(session, NEW_AND_COMPLETE)


def visit(session, url, landing=None):
    """Goes to url; answers the error that kept the page from loading, or
    None once it has loaded (at landing, where a redirect takes it)."""
    evaluate(session, MARK_OLD)
    error = session.call("Page.navigate", url=url).get("errorText")
    if error:
        return error
    landing = landing or url
    loaded = wait_for(session, f"{NEW_AND_COMPLETE} && location.href === {landing!r}", 15)
    return None if loaded else f"not loaded: {evaluate(session, 'location.href')}"


# The module marks the window once it has taken it over.
RUNNING = "'running' in document.getElementById('frmVorbix').dataset"
# Whether the page runs: taken over, and converting a sentence.
WORKS = f"""new Promise((done) => {{
  const tries = (left) => {{
    const input = document.getElementById('txtType');
    if (input && {RUNNING}) {{
      input.value = 'Great Success';
      document.getElementById('cmdConvert').click();
      done(document.getElementById('txtVorbix').value);
    }} else if (left) setTimeout(() => tries(left - 1), 200);
    else done('the module never took the window over');
  }};
  tries(50);
}})"""
CONVERTED = "62347 5ucc355"
CACHES = "caches.keys().then((names) => names.map((name) => name.split(' ').pop()).sort().join(' '))"
ACTIVE = ("navigator.serviceWorker.getRegistration()"
          ".then((r) => !!r && !!r.active && r.active.state === 'activated')")
# The state the page's service worker ends its install in: activated, or
# redundant where the install failed.
SETTLED = """navigator.serviceWorker.register('service-worker.js').then((r) => new Promise((done) => {
  const worker = r.installing || r.waiting || r.active;
  const settled = () => {
    if (worker.state === 'activated' || worker.state === 'redundant') done(worker.state);
  };
  worker.addEventListener('statechange', settled);
  settled();
}))"""
