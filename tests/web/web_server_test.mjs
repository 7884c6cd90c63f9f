// The page's file server: the gzip copies it sends where the browser takes them, and the
// paths it refuses, a symlink that leads out of its folder among them, and a large file sent
// as a stream.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, truncateSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync, gzipSync } from 'node:zlib';
import { after, before, test } from 'node:test';

import { serveFolder } from '../../scripts/web_server.mjs';

let top;
let server;

// The raw answer to a GET of path (sent as written, not normalised by a URL parser).
function get(path, headers = {}) {
  const { port } = new URL(server.url);
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

before(async () => {
  top = mkdtempSync(join(tmpdir(), 'orbalix-web-server-'));
  const site = join(top, 'site');
  mkdirSync(site);
  writeFileSync(join(top, 'secret.txt'), 'not to be served');
  writeFileSync(join(site, 'page.js'), 'const page = 1;\n'.repeat(100));
  writeFileSync(join(site, 'page.js.gz'), gzipSync('const page = 1;\n'.repeat(100)));
  writeFileSync(join(site, 'plain.txt'), 'no gzip copy');
  writeFileSync(join(site, 'index.html'), '<!DOCTYPE html>');
  symlinkSync(join(top, 'secret.txt'), join(site, 'outside.txt'));
  symlinkSync(join(site, 'plain.txt'), join(site, 'inside.txt'));
  server = await serveFolder(site);
});

after(async () => {
  await server?.close();
  rmSync(top, { recursive: true, force: true });
});

test('a gzip copy is sent only to a browser that takes gzip', async () => {
  const CASES = [
    { accept: 'gzip, deflate, br', gzipped: true },
    { accept: 'br;q=1, gzip;q=0.5', gzipped: true },
    { accept: 'gzip;q=0', gzipped: false },
    { accept: 'identity', gzipped: false },
    { accept: undefined, gzipped: false },
  ];
  for (const c of CASES) {
    const answer = await get('/page.js', c.accept ? { 'Accept-Encoding': c.accept } : {});
    assert.equal(answer.status, 200);
    assert.equal(answer.headers['content-type'], 'text/javascript');
    assert.equal(answer.headers['content-encoding'], c.gzipped ? 'gzip' : undefined, String(c.accept));
    const body = c.gzipped ? gunzipSync(answer.body) : answer.body;
    assert.equal(body.toString(), 'const page = 1;\n'.repeat(100));
  }
  const plain = await get('/plain.txt', { 'Accept-Encoding': 'gzip' });
  assert.deepEqual([plain.headers['content-encoding'], plain.body.toString()], [undefined, 'no gzip copy']);
  assert.equal((await get('/')).body.toString(), '<!DOCTYPE html>');
});

test('nothing that resolves outside the folder is served', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/outside.txt', '/missing.js', '/%zz'])
    assert.notEqual((await get(path)).status, 200, path);
  assert.equal((await get('/inside.txt')).body.toString(), 'no gzip copy', 'a symlink within the folder');
});

test('a large file is streamed, not read whole for each request', async () => {
  const SIZE = 64 * 1024 * 1024;
  const large = join(top, 'site', 'large.bin');
  writeFileSync(large, '');
  truncateSync(large, SIZE); // sparse: it takes no room on the disk
  const { port } = new URL(server.url);
  const before = process.memoryUsage().arrayBuffers;
  // Eight requests at once, each held after its first bytes have come.
  const answers = await Promise.all(Array.from({ length: 8 }, () => new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path: '/large.bin' }, (response) => {
      response.once('data', () => {
        response.pause();
        resolve({ req, response });
      });
    });
    req.on('error', reject);
    req.end();
  })));
  const grown = process.memoryUsage().arrayBuffers - before;
  for (const { req } of answers) req.destroy();
  assert.ok(grown < SIZE, `${grown} bytes held for eight requests of a file of ${SIZE}`);
  for (const { response } of answers) assert.equal(response.headers['content-length'], String(SIZE));
});
