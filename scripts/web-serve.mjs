// Serves a browser build's folder over HTTP, gzip-compressing what compresses.
//   node scripts/web-serve.mjs DIR [HOST] [PORT]     (./web runs it)
// The browser test imports serve() and listens on a free loopback port.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import os from 'node:os';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// Resolves with the listening server; `page` is the address of burrow.html on it.
export function serve(dir, host = '127.0.0.1', port = 0) {
  const root = path.resolve(dir);
  const gzipped = new Map();  // file -> {mtimeMs, body}
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel === '/') rel = '/burrow.html';
    const file = path.join(root, path.normalize(rel));
    // Only files inside the build folder, never a path that climbs out of it.
    if (!file.startsWith(root + path.sep) || req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(404).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      const wantsGzip = /\bgzip\b/.test(req.headers['accept-encoding'] || '');
      if (!wantsGzip) {
        res.writeHead(200, { ...headers, 'Content-Length': st.size });
        if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
        return;
      }
      let cached = gzipped.get(file);
      if (!cached || cached.mtimeMs !== st.mtimeMs) {
        cached = { mtimeMs: st.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), { level: 9 }) };
        gzipped.set(file, cached);
      }
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip', 'Content-Length': cached.body.length });
      res.end(req.method === 'HEAD' ? undefined : cached.body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const a = server.address();
      const shown = a.family === 'IPv6' ? `[${a.address}]` : a.address;
      server.page = `http://${shown}:${a.port}/burrow.html`;
      resolve(server);
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [dir = 'build-web', host = '127.0.0.1', port = '8080'] = process.argv.slice(2);
  if (!fs.existsSync(path.join(dir, 'burrow.html'))) {
    console.error(`web-serve: ${dir}/burrow.html is missing (build it with ./web --build-only)`);
    process.exit(1);
  }
  serve(dir, host, Number(port)).then(
    (s) => {
      // Listening on every interface: name the addresses a phone on the same network can open.
      const open = host === '0.0.0.0' || host === '::'
        ? Object.values(os.networkInterfaces()).flat().filter((a) => a && a.family === 'IPv4')
            .map((a) => `http://${a.address}:${s.address().port}/burrow.html`).join(' or ')
        : s.page;
      console.log(`Burrow is served at ${open} (Ctrl+C stops)`);
    },
    (e) => { console.error(`web-serve: cannot listen on ${host}:${port}: ${e.message}`); process.exit(1); });
}
