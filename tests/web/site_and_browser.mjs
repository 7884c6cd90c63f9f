// The built site (ORBALIX_WEB_SITE) on a server of its own and a browser, started before the
// tests of a file and stopped after them.
import { after, before } from 'node:test';

import { launchBrowser } from './browser.mjs';
import { serveFolder } from '../../scripts/web_server.mjs';

// Returns { server, browser }: the server and the puppeteer Browser, once the tests start.
export function siteAndBrowser() {
  const held = {};
  let launched = null;
  before(async () => {
    held.server = await serveFolder(process.env.ORBALIX_WEB_SITE);
    launched = await launchBrowser();
    held.browser = launched.browser;
  });
  after(async () => {
    await launched?.close();
    await held.server?.close();
  });
  return held;
}
