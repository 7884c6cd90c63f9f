// A static file server on 127.0.0.1 for the browser tests and benchmarks: the site folder at
// /, and extra folders under names of their own (fixtures). A free port is picked.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// Serves root at / and each mounts[name] at /name/; resolves to { url, close() }.
export async function serveFolder(root, mounts = {}) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const [, first = '', ...rest] = path.split('/');
    const base = mounts[first] ? mounts[first] : root;
    const relative = mounts[first] ? rest.join('/') : path.slice(1);
    const file = normalize(join(base, relative === '' ? 'index.html' : relative));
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
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => { server.closeAllConnections(); server.close(resolve); }),
  };
}
