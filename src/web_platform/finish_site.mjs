// Finishes the built site: writes its service worker from web/service_worker.js with the
// list of the site's own files and a version made of their contents, then a gzip copy of
// every file beside it (NAME.gz) for servers that send precompressed files.
//
// Usage: node finish_site.mjs SITE SERVICE_WORKER_SOURCE
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [site, workerSource] = process.argv.slice(2);
const WORKER = 'service_worker.js';

for (const name of readdirSync(site)) if (name.endsWith('.gz')) rmSync(join(site, name));
const files = readdirSync(site)
  .filter((name) => name !== WORKER && !name.startsWith('.') && statSync(join(site, name)).isFile())
  .sort();
const hash = createHash('sha256');
for (const name of files) hash.update(name).update('\0').update(readFileSync(join(site, name)));
const version = hash.digest('hex').slice(0, 16);

writeFileSync(join(site, WORKER),
  `// Made when the site was built: this build's version and its own files.\n` +
  `const SITE_VERSION = ${JSON.stringify(version)};\n` +
  `const SITE_FILES = ${JSON.stringify(files)};\n\n` +
  readFileSync(workerSource, 'utf8'));

for (const name of [...files, WORKER]) {
  const body = readFileSync(join(site, name));
  const gzipped = gzipSync(body, { level: 9 });
  if (gzipped.length < body.length) writeFileSync(join(site, `${name}.gz`), gzipped);
}
