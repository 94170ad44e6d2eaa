#!/usr/bin/env python3
"""Serves the static site that `make web` builds as a production server would (make serve-web):

- a file's .br or .gz copy when the request's Accept-Encoding allows it (Content-Encoding, Vary:
  Accept-Encoding), the file itself otherwise;
- names with a content digest (NAME.0123456789ab.EXT) cached for ever (immutable), everything else
  (index.html, the service worker, the manifest, the icons) revalidated each time (no-cache, ETag).

    serve_site.py [--bind 127.0.0.1] [--port 8000] SITE_DIR

Port 0 takes a free port; the first line printed says which ("serving SITE on http://HOST:PORT/").
Only the Python standard library."""
import argparse
import http.server
import os
import re
import sys
import urllib.parse

HASHED = re.compile(r'\.[0-9a-f]{12}\.(js|mjs|css|wasm|woff2)$')
TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.svg': 'image/svg+xml', '.png': 'image/png', '.woff2': 'font/woff2', '.txt': 'text/plain; charset=utf-8',
    '.gz': 'application/gzip', '.br': 'application/octet-stream',
}
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]  # in the order of preference


def accepted(header):
    """The content codings an Accept-Encoding header allows (q > 0)."""
    allowed = set()
    for part in (header or '').split(','):
        fields = [field.strip() for field in part.split(';')]
        name = fields[0].lower()
        quality = 1.0
        for field in fields[1:]:
            if field.startswith('q='):
                try:
                    quality = float(field[2:])
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            allowed.add(name)
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'QuellixSite'
    protocol_version = 'HTTP/1.1'
    root = '.'

    def do_HEAD(self):
        self.respond(body=False)

    def do_GET(self):
        self.respond(body=True)

    def respond(self, body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path.endswith('/'):
            path += 'index.html'
        if '\0' in path:  # no file has it in its name (and realpath refuses it)
            self.send_error(404)
            return
        file = os.path.realpath(os.path.join(self.root, path.lstrip('/')))
        if not file.startswith(self.root + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        encoding, served = None, file
        allowed = accepted(self.headers.get('Accept-Encoding'))
        for name, suffix in ENCODINGS:
            if name in allowed and os.path.isfile(file + suffix):
                encoding, served = name, file + suffix
                break
        status = os.stat(served)
        tag = '"%x-%x-%s"' % (status.st_mtime_ns, status.st_size, encoding or 'identity')
        name = os.path.basename(file)
        cache = 'public, max-age=31536000, immutable' if HASHED.search(name) else 'no-cache'
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', cache)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return
        with open(served, 'rb') as source:
            data = source.read()
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(name)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(len(data)))
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', cache)
        self.send_header('ETag', tag)
        self.send_header('X-Content-Type-Options', 'nosniff')
        self.end_headers()
        if body:
            self.wfile.write(data)


def main():
    parser = argparse.ArgumentParser(description='Serves the built static site with its precompressed files.')
    parser.add_argument('--bind', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8000)
    parser.add_argument('site')
    arguments = parser.parse_args()
    Handler.root = os.path.realpath(arguments.site)
    if not os.path.isfile(os.path.join(Handler.root, 'index.html')):
        sys.exit(f'serve_site.py: no index.html in {arguments.site} (make web)')
    server = http.server.ThreadingHTTPServer((arguments.bind, arguments.port), Handler)
    host, port = server.server_address[:2]
    print(f'serving {arguments.site} on http://{host}:{port}/ (Ctrl+C stops it)', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
