// Debian's chromium, headless, through puppeteer-core: found on PATH or in ORBALIX_CHROMIUM.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

function chromiumPath() {
  if (process.env.ORBALIX_CHROMIUM) return process.env.ORBALIX_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error('no chromium found: install Debian\'s chromium or set ORBALIX_CHROMIUM');
}

// Starts a browser with a profile of its own; close() ends it and removes the profile.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'orbalix-chromium-'));
  const args = [
    '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    // This machine's network is closed: Chromium's own background connections are not made.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps',
    `--user-data-dir=${profile}`,
  ];
  // Chromium will not start as root with its sandbox; users are never root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  let browser;
  try {
    // Its settings, caches and run-time files (the sound server's among them) go to the
    // profile too, so that nothing of the browser stays in the home folder or in /tmp.
    const env = { ...process.env, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile, XDG_RUNTIME_DIR: profile };
    browser = await puppeteer.launch({ executablePath: chromiumPath(), args, env, headless: true });
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    // A user who is not root needs user namespaces for Chromium's sandbox, or its setuid helper.
    if (/sandbox/i.test(String(error.message))) {
      throw new Error('Chromium cannot start its sandbox here (no user namespaces for this user): '
        + `install chromium-sandbox, or run the tests as root.\n${error.message}`);
    }
    throw error;
  }
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
