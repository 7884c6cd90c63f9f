// A static file server on 127.0.0.1 for the web page: scripts/setup.sh web serves the built
// page with it, and the browser tests and benchmarks serve the page and their fixtures.
//
// Usage: node scripts/web_server.mjs FOLDER [PORT]   (PORT defaults to ORBALIX_WEB_PORT or 8080)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// Serves root at / and each mounts[name] at /name/ on the port (0: a free one); resolves to
// { url, close() }.
export async function serveFolder(root, mounts = {}, port = 0) {
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const [, first = '', ...rest] = path.split('/');
    const base = resolve(mounts[first] ? mounts[first] : root);
    const relative = mounts[first] ? rest.join('/') : path.slice(1);
    const file = normalize(join(base, relative === '' ? 'index.html' : relative));
    // Nothing outside the folder is served, whatever the address climbs to.
    if (file !== base && !file.startsWith(base.endsWith(sep) ? base : base + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolved, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', resolved);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((closed) => { server.closeAllConnections(); server.close(closed); }),
  };
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [folder, portText = process.env.ORBALIX_WEB_PORT || '8080'] = process.argv.slice(2);
  const port = Number(portText);
  if (!folder || !Number.isInteger(port) || port < 1 || port > 65535) {
    console.error('usage: node scripts/web_server.mjs FOLDER [PORT]');
    process.exit(2);
  }
  try {
    const { url } = await serveFolder(folder, {}, port);
    console.log(`ORBALIX is served at ${url} (Ctrl+C stops the server)`);
  } catch (error) {
    console.error(`cannot serve on port ${port}: ${error.message} (choose another with ORBALIX_WEB_PORT)`);
    process.exit(1);
  }
}
