// What continuing a kept game costs the browser page, beside one headless playback of the same
// recording in the same page. Headless Chromium (puppeteer-core), the site on a local server.
//
//   node bench/web_continue_cost.mjs SITE_DIR REPLAY_MAKER   (QUELLIX_BENCH_RUNS=N, default 3)
//
// The games of bench/continue_cost.py (quellix_replay_maker status|paste FILE KEYS), cut before their
// last command, the quit, and their end. Each figure is from the navigation's start to the first
// animation frame after the page stands so, in a fresh browser context, the median of RUNS:
// - "new game": a new game waits for its first key (the page every load pays);
// - "headless": the whole recording opened as a link (#replay=...): the page plays it headless
//   first (a replay it cannot show through is refused before anything is drawn), then shows its
//   first page: one headless playback of the recording on top of the load;
// - "continue": the cut recording kept in the tab's storage, the page reloaded: it waits for a key
//   on the status page the game goes on from.
// Then, for the long games, the same less the short game's of its kind: what 99,000 more keys cost
// each way, the page's load and start left out.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';

const [siteArgument, maker] = process.argv.slice(2);
const siteDir = path.resolve(siteArgument || 'build-web/site');
const here = path.dirname(new URL(import.meta.url).pathname);
const RUNS = Math.max(1, Number(process.env.QUELLIX_BENCH_RUNS) || 3);
const GAMES = [['status', 1000], ['status', 100000], ['paste', 1000], ['paste', 100000]];

function skip(why) {
    console.log(`web continue cost: skipped (${why})`);
    process.exit(0);
}
if (!fs.existsSync(path.join(siteDir, 'index.html'))) skip(`no site in ${siteDir}: make web`);
if (!maker || !fs.existsSync(maker)) skip('no replay maker given');
try {
    createRequire(import.meta.url).resolve('puppeteer-core');
} catch {
    skip('no node_modules/puppeteer-core: npm ci');
}
const {CHROMIUM, launch, serve, untilSettled} = await import(path.join(here, '..', 'tests', 'web', 'page_rig.mjs'));
const {gameReady} = await import(path.join(here, 'page_complete.mjs'));
if (!fs.existsSync(CHROMIUM)) skip(`no ${CHROMIUM}`);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-web-continue-'));
const server = await serve(siteDir);
const browser = await launch();

// The recording as a hang-up at the status prompt before the quit leaves it: no end lines, and not
// the last three keys (1, 3, Enter).
function cutBeforeQuit(text) {
    const lines = text.split(/(?<=\n)/);
    const end = lines.findIndex((line) => line.startsWith('end '));
    const keys = lines.slice(0, end).flatMap((line, at) => (line.startsWith('key ') ? [at] : []));
    return lines.slice(0, keys[keys.length - 3]).join('');
}

const continued = () => {
    const screen = document.getElementById('screen');
    return Boolean(screen && screen.dataset.waiting === 'true' &&
        [...screen.children].some((row) => row.textContent.startsWith('<13> QUIT')));
};
const replayShown = () => {
    const screen = document.getElementById('screen');
    return Boolean(screen && screen.children.length === 25 && screen.children[0].textContent.includes('Welcome to Quellix'));
};

// The navigation's start to the first animation frame after `condition` holds, on a page that
// `prepare` (given the page) has readied and `navigate` then loads.
async function timeTo(condition, prepare, navigate) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await prepare(page);
    await page.evaluateOnNewDocument((source) => {
        const holds = new Function('return (' + source + ')()');
        const observer = new MutationObserver(() => {
            if (!holds()) return;
            observer.disconnect();
            requestAnimationFrame(() => { window.quellixAt = performance.now(); });
        });
        observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
    }, condition.toString());
    await navigate(page);
    await page.waitForFunction(() => window.quellixAt !== undefined, {timeout: 120000});
    const at = await page.evaluate(() => window.quellixAt);
    await context.close();
    return at;
}

const nothing = async () => {};
// The page keeps a new game, and its recording is put in the game's place: the slot the tab's id
// names (the one entry of sessionStorage), its meta (the entry of localStorage named after the id)
// saying one chunk, and that chunk (the meta's name and ".0"). The names stay the page's own.
const keep = (recording) => async (page) => {
    await page.goto(server.url);
    await untilSettled(page);
    await page.evaluate((text) => {
        const id = sessionStorage.getItem(sessionStorage.key(0));
        const metaName = Object.keys(localStorage).find((name) => name.endsWith(id));
        const meta = JSON.parse(localStorage.getItem(metaName));
        for (let chunk = 0; chunk < meta.chunks; ++chunk) localStorage.removeItem(`${metaName}.${chunk}`);
        localStorage.setItem(`${metaName}.0`, text);
        localStorage.setItem(metaName, JSON.stringify({...meta, chunks: 1}));
    }, recording);
};
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value, width = 10) => value.toFixed(1).padStart(width);

console.log(`site: ${siteDir}`);
console.log(`${''.padEnd(24)}${"ms from the navigation's start".padStart(37)}${'less the short game'.padStart(27)}`);
console.log(`${'game'.padEnd(16)}${'keys'.padStart(8)}${'new game'.padStart(10)}${'headless'.padStart(10)}` +
            `${'continue'.padStart(10)}${'ratio'.padStart(7)}${'headless'.padStart(10)}${'continue'.padStart(10)}` +
            `${'ratio'.padStart(7)}`);
const shortGames = new Map(); // the medians of the short game of each kind, measured first
for (const [name, size] of GAMES) {
    const file = path.join(work, `${name}${size}.replay`);
    execFileSync(maker, [name, file, String(size)]);
    const whole = fs.readFileSync(file, 'latin1');
    const cut = cutBeforeQuit(whole);
    const data = zlib.deflateRawSync(Buffer.from(whole, 'latin1'), {level: 9}).toString('base64url');
    const fresh = [], headless = [], going = [];
    for (let run = 0; run < RUNS; ++run) { // alternating, so that a busy moment falls on each
        fresh.push(await timeTo(gameReady, nothing, (page) => page.goto(server.url)));
        headless.push(await timeTo(replayShown, nothing, (page) => page.goto(`${server.url}#replay=${data}`)));
        going.push(await timeTo(continued, keep(cut), (page) => page.reload()));
    }
    const keys = whole.split('\n').filter((line) => line.startsWith('key ')).length;
    const label = name === 'status' ? 'status commands' : 'a paste';
    const [load, played, gone] = [median(fresh), median(headless), median(going)];
    const short = shortGames.get(name);
    shortGames.set(name, {played, gone});
    console.log(`${label.padEnd(16)}${String(keys).padStart(8)}${ms(load)}${ms(played)}${ms(gone)}` +
                `${(gone / played).toFixed(2).padStart(7)}` +
                (short ? `${ms(played - short.played)}${ms(gone - short.gone)}` +
                         `${((gone - short.gone) / (played - short.played)).toFixed(2).padStart(7)}` : ''));
}
await browser.close();
await server.stop();
fs.rmSync(work, {recursive: true, force: true});
