// Takes the README's picture of the page: the status page of a new game after "normal", as a
// player sees it, in headless Chromium.
//
//   node tests/web/tools/take_screenshot.mjs [SITE_DIR] [OUT.png]     (defaults: build-web/site, doc/web_page.png)
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const {launch, serve, untilSettled} = await import(path.join(here, '..', 'page_rig.mjs'));
const siteDir = process.argv[2] || 'build-web/site';
const out = process.argv[3] || 'doc/web_page.png';

const server = await serve(siteDir);
const browser = await launch();
const page = await browser.newPage();
await page.setViewport({width: 1280, height: 800});
await page.goto(server.url);
await untilSettled(page);
await page.keyboard.type('normal');
await page.keyboard.press('Enter');
await untilSettled(page);
// The cursor caught in the visible half of its blink.
await page.addStyleTag({content: '#cursor { animation: none !important; }'});
await page.screenshot({path: out});
await browser.close();
await server.stop();
console.log(`wrote ${out}`);
