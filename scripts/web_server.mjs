// A static file server on 127.0.0.1 for the web page: scripts/setup.sh web serves the built
// page with it, and the browser tests and benchmarks serve the page and their fixtures.
// Files are streamed, never read whole; a file's gzip copy beside it (NAME.gz, made when the
// site is built) is sent instead to a browser that accepts gzip.
//
// Usage: node scripts/web_server.mjs FOLDER [PORT]   (PORT defaults to ORBALIX_WEB_PORT or 8080)
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// Whether the request's Accept-Encoding takes gzip (and does not refuse it with q=0).
function acceptsGzip(request) {
  return (request.headers['accept-encoding'] ?? '').split(',').some((part) => {
    const [coding, ...parameters] = part.trim().split(';').map((s) => s.trim());
    if (coding !== 'gzip' && coding !== '*') return false;
    const q = parameters.find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// The real path of a regular file inside folder (folder itself real), or null: a path that
// climbs out, or a symlink inside that leads out, is outside.
async function fileInside(folder, relative) {
  try {
    const file = await realpath(join(folder, relative));
    if (!file.startsWith(folder.endsWith(sep) ? folder : folder + sep)) return null;
    return (await stat(file)).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Serves root at / and each mounts[name] at /name/ on the port (0: a free one); resolves to
// { url, close() }.
export async function serveFolder(root, mounts = {}, port = 0) {
  const folders = { '': await realpath(resolve(root)) };
  for (const [name, folder] of Object.entries(mounts)) folders[name] = await realpath(resolve(folder));
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const [, first = '', ...rest] = path.split('/');
    const mounted = first !== '' && Object.hasOwn(folders, first);
    const folder = folders[mounted ? first : ''];
    const relative = (mounted ? rest.join('/') : path.slice(1)) || 'index.html';
    const file = await fileInside(folder, relative);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    const gzipped = acceptsGzip(request) ? await fileInside(folder, `${relative}.gz`) : null;
    const headers = { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', Vary: 'Accept-Encoding' };
    if (gzipped) headers['Content-Encoding'] = 'gzip';
    const sent = gzipped ?? file;
    headers['Content-Length'] = (await stat(sent)).size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    // A browser that goes away mid-file ends the stream; nothing more is to be done then.
    await pipeline(createReadStream(sent), response).catch(() => {});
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
