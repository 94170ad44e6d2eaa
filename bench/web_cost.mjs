// What the browser page costs, beside a static HTML page that shows the same 25 rows with the same
// style sheet and cursor. Headless Chromium (puppeteer-core), the site on a local server.
//
//   node bench/web_cost.mjs [SITE_DIR]          (default build-web/site; skips without it)
//
// - the site's bytes: every file gzipped (level 9), summed;
// - navigation to the first complete page: from the navigation's start to the first animation frame
//   after the 25 rows stand complete (the game: the welcome page and its cursor, waiting for a key),
//   median of 11 fresh loads each in new browser contexts (no cache, no service worker), alternating;
// - key to updated screen: 1,000 keys at the status prompt (9, 9, Enter, over and over: echoes and
//   whole redrawn pages), from the key event's time stamp to the first animation frame after the
//   screen changed;
// - idle cost over 10 seconds at a prompt: the page's main-thread task time (CDP Performance
//   metrics, TaskDuration and ScriptDuration) and the CPU time of our Chromium's processes (/proc),
//   also with the cursor's blink stopped;
// - memory: the JS heap in use after a garbage collection, and the WebAssembly memory.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const here = path.dirname(new URL(import.meta.url).pathname);
const rigPath = path.join(here, '..', 'tests', 'web', 'page_rig.mjs');

function skip(why) {
    console.log(`web cost: skipped (${why})`);
    process.exit(0);
}
if (!fs.existsSync(path.join(siteDir, 'index.html'))) skip(`no site in ${siteDir}: make web`);
try {
    createRequire(import.meta.url).resolve('puppeteer-core');
} catch {
    skip('no node_modules/puppeteer-core: npm ci');
}
const {CHROMIUM, launch, serve, siteFile, untilSettled} = await import(rigPath);
if (!fs.existsSync(CHROMIUM)) skip(`no ${CHROMIUM}`);

// The static page: the same style sheet, the same rows as text, the same cursor; no script.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-web-cost-'));
fs.cpSync(siteDir, work, {recursive: true});
const styleSheet = path.basename(siteFile(siteDir, 'quellix.css')); // named after its content

const server = await serve(work);
const browser = await launch();

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;

async function welcomeRows() {
    const page = await browser.newPage();
    await page.goto(server.url);
    await untilSettled(page);
    const rows = await page.evaluate(() => [...document.getElementById('screen').children].map((row) => row.textContent));
    await page.close();
    return rows;
}
const rows = await welcomeRows();
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
fs.writeFileSync(path.join(work, 'static.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Quellix</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<link rel="stylesheet" href="${styleSheet}"></head>
<body><main id="stage"><div id="frame" style="--cell-w:12.75px;--cell-h:22.67px;font-size:21.2px;--row:9;--column:3">
<div id="screen">${rows.map((row) => `<div>${escape(row)}</div>`).join('\n')}</div>
<div id="cursor"></div></div></main></body></html>
`);

// Every file of the site, in its folders, but the precompressed copies (.gz, .br) beside them.
const siteFiles = fs.readdirSync(siteDir, {recursive: true})
    .filter((file) => fs.statSync(path.join(siteDir, file)).isFile() && !/\.(gz|br)$/.test(file));
const siteBytes = siteFiles.reduce((sum, file) => sum + gzipped(path.join(siteDir, file)), 0);
const siteRaw = siteFiles.reduce((sum, file) => sum + fs.statSync(path.join(siteDir, file)).size, 0);
const staticBytes = gzipped(path.join(work, 'static.html')) + gzipped(path.join(work, styleSheet));

// ---- Navigation to the first complete page ----
async function loadTime(url, complete) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1024, height: 720});
    await page.setCacheEnabled(false);
    await page.evaluateOnNewDocument((completeSource) => {
        const isComplete = new Function('return (' + completeSource + ')()');
        const watch = () => {
            if (!isComplete()) return false;
            requestAnimationFrame(() => { window.quellixComplete = performance.now(); });
            return true;
        };
        const observer = new MutationObserver(() => { if (watch()) observer.disconnect(); });
        document.addEventListener('readystatechange', () => { if (watch()) observer.disconnect(); });
        observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
        // When the game's code has been fetched and compiled.
        const compileStreaming = WebAssembly.compileStreaming;
        WebAssembly.compileStreaming = (...source) => compileStreaming.apply(WebAssembly, source)
            .then((compiled) => { window.quellixCompiledAt = performance.now(); return compiled; });
    }, complete.toString());
    await page.goto(url);
    await page.waitForFunction(() => window.quellixComplete !== undefined, {timeout: 10000});
    const time = await page.evaluate(() => ({complete: window.quellixComplete, compiled: window.quellixCompiledAt}));
    await context.close();
    return time;
}
const gameComplete = () => {
    const screen = document.getElementById('screen');
    return Boolean(screen && screen.dataset.waiting === 'true' && screen.children.length === 25);
};
const staticComplete = () => document.readyState !== 'loading' && document.getElementById('screen') !== null;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const gameLoads = [], staticLoads = [];
const compiledAt = [];
for (let i = 0; i < 11; ++i) {
    const game = await loadTime(server.url, gameComplete);
    gameLoads.push(game.complete);
    compiledAt.push(game.compiled);
    staticLoads.push((await loadTime(server.url + 'static.html', staticComplete)).complete);
}

// ---- Key to updated screen ----
// The key's time is taken before the page's own listener runs (the game answers within it).
const page = await browser.newPage();
await page.setViewport({width: 1024, height: 720});
await page.evaluateOnNewDocument(() => {
    window.quellixKeyTime = null;
    window.addEventListener('keydown', (event) => { window.quellixKeyTime = event.timeStamp; }, true);
});
await page.goto(server.url);
await untilSettled(page);
await page.keyboard.type('normal');
await page.keyboard.press('Enter');
await untilSettled(page);
await page.evaluate(() => {
    window.quellixLatencies = [];
    new MutationObserver(() => {
        const keyTime = window.quellixKeyTime;
        if (keyTime === null) return;
        const start = keyTime;
        window.quellixKeyTime = null;
        const updated = performance.now() - start;
        requestAnimationFrame(() => window.quellixLatencies.push([performance.now() - start, updated]));
    }).observe(document.getElementById('screen'), {subtree: true, childList: true, characterData: true});
});
const keySequence = ['Digit9', 'Digit9', 'Enter'];
for (let i = 0; i < 1000; ++i) {
    await page.keyboard.press(keySequence[i % 3]);
    await untilSettled(page);
    await page.waitForFunction((n) => window.quellixLatencies.length >= n, {timeout: 5000}, i + 1);
}
const measured = await page.evaluate(() => window.quellixLatencies);
const latencies = measured.map(([frame]) => frame).sort((a, b) => a - b);
const updates = measured.map(([, updated]) => updated).sort((a, b) => a - b);
const percentileOf = (values, p) => values[Math.min(values.length - 1, Math.ceil((p / 100) * values.length) - 1)];
const percentile = (p) => percentileOf(latencies, p);
const within16 = latencies.filter((time) => time <= 16).length / latencies.length;

// ---- Idle cost and memory ----
// The CPU time of each process of our Chromium (the browser process and its descendants), by pid.
function chromiumCpu() {
    const ticks = 100; // USER_HZ
    const stats = new Map();
    for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
        try {
            const fields = fs.readFileSync(`/proc/${pid}/stat`, 'latin1').split(') ')[1].split(' ');
            stats.set(Number(pid), {parent: Number(fields[1]), ms: (Number(fields[11]) + Number(fields[12])) * (1000 / ticks)});
        } catch { /* gone meanwhile */ }
    }
    const root = browser.process().pid;
    const ours = (pid) => {
        for (let at = pid, hops = 0; at > 1 && hops < 16; at = stats.get(at)?.parent ?? 0, ++hops) if (at === root) return true;
        return false;
    };
    return new Map([...stats].filter(([pid]) => ours(pid)).map(([pid, stat]) => [pid, stat.ms]));
}
// The CPU time spent since `before` by the processes that lived through it.
function cpuSince(before) {
    let total = 0;
    for (const [pid, ms] of chromiumCpu()) if (before.has(pid)) total += ms - before.get(pid);
    return total;
}
async function idleCost(target) {
    const session = await target.createCDPSession();
    await session.send('Performance.enable');
    const metric = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const before = await metric();
    const cpuBefore = chromiumCpu();
    await new Promise((resolve) => setTimeout(resolve, 10000));
    const after = await metric();
    const cpu = cpuSince(cpuBefore);
    await session.send('HeapProfiler.collectGarbage');
    const collected = await metric();
    return {
        taskMs: (after.TaskDuration - before.TaskDuration) * 1000,
        scriptMs: (after.ScriptDuration - before.ScriptDuration) * 1000,
        cpuMs: cpu,
        heap: collected.JSHeapUsedSize,
    };
}
const gameIdle = await idleCost(page);
const wasmMemory = await page.evaluate(() => window.quellix.wasmMemoryBytes());
// The same with the cursor's blink stopped: what the blink itself costs the compositor.
await page.addStyleTag({content: '#cursor { animation: none !important; }'});
const stillIdle = await idleCost(page);
await page.close();
const staticPage = await browser.newPage();
await staticPage.setViewport({width: 1024, height: 720});
await staticPage.goto(server.url + 'static.html');
const staticIdle = await idleCost(staticPage);
await staticPage.close();

await browser.close();
await server.stop();
fs.rmSync(work, {recursive: true, force: true});

// ---- The figures ----
const kb = (bytes) => (bytes / 1024).toFixed(1) + ' KB';
const ms = (value) => value.toFixed(1) + ' ms';
const verdict = (met) => (met ? 'met' : 'MISSED');
const lines = [
    ['', 'page', 'static', 'goal', 'verdict'],
    [`site bytes gzipped (${siteFiles.length} files; raw ${kb(siteRaw)})`, kb(siteBytes), kb(staticBytes), '<= 150 KB', verdict(siteBytes <= 150 * 1024)],
    ['navigation to the first complete page (median of 11)', ms(median(gameLoads)), ms(median(staticLoads)),
        '<= 2x static', verdict(median(gameLoads) <= 2 * median(staticLoads))],
    ['  of which until the game\'s code is fetched and compiled', ms(median(compiledAt)), '-', '', ''],
    ['key to updated screen, 1,000 keys: median', ms(percentile(50)), '-', '', ''],
    ['  99th percentile', ms(percentile(99)), '-', '<= 16 ms', verdict(percentile(99) <= 16)],
    ['  within 16 ms / slowest', (within16 * 100).toFixed(1) + ' %', '-', '', ms(latencies[latencies.length - 1])],
    ['  of which the game and the DOM: median', ms(percentileOf(updates, 50)), '-', '', ''],
    ['  of which the game and the DOM: 99th percentile', ms(percentileOf(updates, 99)), '-', '', ''],
    ['idle 10 s at a prompt: main-thread tasks', ms(gameIdle.taskMs), ms(staticIdle.taskMs), '< 10 ms', verdict(gameIdle.taskMs < 10)],
    ['  of which scripts', ms(gameIdle.scriptMs), ms(staticIdle.scriptMs), '', ''],
    ['  CPU of all Chromium processes', ms(gameIdle.cpuMs), ms(staticIdle.cpuMs), '', ''],
    ['  the same with the cursor not blinking', ms(stillIdle.cpuMs), '-', '', ''],
    ['JS heap in use', kb(gameIdle.heap), kb(staticIdle.heap), '', ''],
    ['WebAssembly memory', kb(wasmMemory), '-', '', ''],
];
console.log('Browser page cost, headless Chromium at 1024x720, beside a static page of the same 25 rows');
for (const [label, game, plain, goal, met] of lines) {
    console.log(label.padEnd(56) + game.padStart(10) + plain.padStart(11) + '  ' + goal.padEnd(13) + met);
}
