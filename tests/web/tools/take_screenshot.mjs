// Takes the README's pictures of the page: the status page of a new game after "normal", as a
// player sees it, in headless Chromium: on a desktop (1280x800) and on a phone (390x844 at 3 device
// pixels to the CSS pixel, touch, before the first tap).
//
//   node tests/web/tools/take_screenshot.mjs [SITE_DIR] [OUT.png] [PHONE.png]
//       (defaults: build-web/site, doc/web_page.png, doc/phone/status_390x844.png)
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const {launch, serve, untilSettled} = await import(path.join(here, '..', 'page_rig.mjs'));
const siteDir = process.argv[2] || 'build-web/site';
const out = process.argv[3] || 'doc/web_page.png';
const phoneOut = process.argv[4] || 'doc/phone/status_390x844.png';

const server = await serve(siteDir);
const browser = await launch();
for (const [file, viewport] of [
    [out, {width: 1280, height: 800}],
    [phoneOut, {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}],
]) {
    const page = await browser.newPage();
    await page.setViewport(viewport);
    await page.goto(server.url);
    await untilSettled(page);
    await page.keyboard.type('normal');
    await page.keyboard.press('Enter');
    await untilSettled(page);
    // The cursor caught in the visible half of its blink.
    await page.addStyleTag({content: '#cursor { animation: none !important; }'});
    await page.screenshot({path: file});
    await page.close();
    console.log(`wrote ${file}`);
}
await browser.close();
await server.stop();
