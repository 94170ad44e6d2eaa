// What the browser page costs, beside a static HTML page that shows the same 25 rows with the same
// style sheet and cursor. Headless Chromium (puppeteer-core), the site on a local server; every
// figure at full CPU speed and with the CPU 4 times slower (CDP Emulation.setCPUThrottlingRate, set
// on the page's session before it loads), each the median over several fresh browser contexts.
//
//   node bench/web_cost.mjs [SITE_DIR]          (default build-web/site; skips without it)
//   QUELLIX_BENCH_RUNS=N  fresh contexts per figure (default 3; loads take 2N+1 each)
//   QUELLIX_BENCH_KEYS=N  keys per key run (default 300)
//   QUELLIX_BENCH_RATES=1,4  the CPU slowdowns measured
//   QUELLIX_BENCH_PARTS=load,key,idle,slow  the figures measured (the others print as "-")
//
// - the site's bytes: every file gzipped (level 9), summed;
// - navigation to the first complete page: from the navigation's start to the first animation frame
//   after the 25 rows stand complete in the screen's font (the game: the welcome page and its
//   cursor, keys taken), in new browser contexts (an empty cache, no service worker), game and
//   static page alternating; and, for the game, until it waits for its first key;
// - a slow network: the same loads on DevTools' "Slow 3G" (puppeteer's PredefinedNetworkConditions:
//   400 kbit/s each way, 2000 ms latency; CDP Network.emulateNetworkConditions) with the CPU 4 times
//   slower: until the first page shows and until the game waits for its first key, beside the static
//   page; and the requests of the first load (and their bytes as sent) until keys count, and in all
//   once the network has been idle for 3 s (the manifest, the service worker's files); served by
//   the project's server (web/serve_site.py: the .br copies, as a production server sends them);
// - a key: keys at the status prompt (9, 9, Enter, over and over: echoes and whole redrawn pages),
//   each from the key event's time stamp to
//     "game and DOM done": the page waiting for the next key again (the game has run, the rows are
//       in the DOM; the first mutation observer call after that),
//       split at the moment the page's first key listener runs: before it the browser's part (the
//       key's way to the main thread, and whatever ran there when it came), after it the page's;
//     "next frame": the frame that shows it, its main-thread work done: a message posted from the
//       first animation frame callback after the change arrives after that frame's style, layout and
//       paint. The frame's own start (the animation frame callback) is printed beside it;
//   and the 99th percentile of each run, the median over the runs. Each key is pressed at a random
//   moment after the last one's frame, so that these times hold up to a frame's wait whatever the
//   page does. What the page can do is to miss no frame: the share of keys shown in the first
//   frame after them (the frame's own time, the animation frame's time stamp, at most one frame's
//   time after the key's) and painted within that frame (its style, layout and paint done before
//   the next frame's time);
//   the same for the static page with a script that changes its rows as such a key does (an echo,
//   a blanked line, the cursor moved), no game behind it: what any page pays for a key;
// - idle cost over 10 seconds at a prompt: the page's main-thread task time (CDP Performance
//   metrics, TaskDuration and ScriptDuration) and the CPU time of our Chromium's processes (/proc);
// - memory: the JS heap in use after a garbage collection, and the WebAssembly memory.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {createRequire} from 'node:module';

const started = performance.now();
const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const here = path.dirname(new URL(import.meta.url).pathname);
const rigPath = path.join(here, '..', 'tests', 'web', 'page_rig.mjs');
const RUNS = Math.max(1, Number(process.env.QUELLIX_BENCH_RUNS) || 3);
const KEYS = Math.max(3, Number(process.env.QUELLIX_BENCH_KEYS) || 300);
const RATES = (process.env.QUELLIX_BENCH_RATES || '1,4').split(',').map(Number).filter((rate) => rate >= 1);
const PARTS = new Set((process.env.QUELLIX_BENCH_PARTS || 'load,key,idle,slow').split(','));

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
const {PredefinedNetworkConditions} = await import('puppeteer-core');
const {CHROMIUM, launch, serve, siteFile, untilSettled} = await import(rigPath);
const {openAtStatusPrompt} = await import(path.join(here, 'status_prompt.mjs'));
const {gameComplete, gameReady, staticComplete} = await import(path.join(here, 'page_complete.mjs'));
if (!fs.existsSync(CHROMIUM)) skip(`no ${CHROMIUM}`);

// The static page: the same style sheet, the same rows as text, the same cursor; no script.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-web-cost-'));
fs.cpSync(siteDir, work, {recursive: true});
// The style sheet as index.html has it: in a <style> of its own (make_site.cmake), or a file named
// after its content.
const inlineStyle = /<style>[^]*?<\/style>/.exec(fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8'));
const styleFile = siteFile(siteDir, 'quellix.css');
const styleSheet = styleFile ? path.basename(styleFile) : null;
const style = inlineStyle ? inlineStyle[0] : `<link rel="stylesheet" href="${styleSheet}">`;

const server = await serve(work);
const browser = await launch();

const gzipped = (file) => zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;

// A page in a browser context of its own, its CPU `rate` times slower from before it loads.
// On a slow network (`slow`): DevTools' Slow 3G, every request of the page kept in `requests`.
async function freshPage(rate, slow = false) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1024, height: 720});
    // A new context's cache is empty, as a first visit's; a cache turned off (as DevTools does)
    // would also fetch every preloaded file a second time when it is used.
    const session = await page.createCDPSession();
    if (rate > 1) await session.send('Emulation.setCPUThrottlingRate', {rate});
    const requests = new Map(); // request id -> {url, bytes}
    if (slow) {
        await session.send('Network.enable');
        const {download, upload, latency} = PredefinedNetworkConditions['Slow 3G'];
        await session.send('Network.emulateNetworkConditions', {offline: false, downloadThroughput: download,
            uploadThroughput: upload, latency});
        session.on('Network.requestWillBeSent', ({requestId, request}) => {
            if (!request.url.startsWith('data:')) requests.set(requestId, {url: request.url, bytes: 0});
        });
        session.on('Network.loadingFinished', ({requestId, encodedDataLength}) => {
            if (requests.has(requestId)) requests.get(requestId).bytes = encodedDataLength;
        });
    }
    return {page, session, requests, close: () => context.close()};
}

async function welcomeRows() {
    const {page, close} = await freshPage(1);
    await page.goto(server.url);
    await untilSettled(page);
    const rows = await page.evaluate(() => [...document.getElementById('screen').children].map((row) => row.textContent));
    await close();
    return rows;
}
const rows = await welcomeRows();
const escape = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;');
fs.writeFileSync(path.join(work, 'static.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Quellix</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
${style}</head>
<body><main id="stage"><div id="frame" style="--cell-w:12.75px;--cell-h:22.67px;font-size:21.2px;--row:9;--column:3">
<div id="screen">${rows.map((row) => `<div>${escape(row)}</div>`).join('\n')}</div>
<div id="cursor"></div></div></main></body></html>
`);

// The same static page with a script that does to the rows what a key at the status prompt does,
// with no game behind it: a digit is echoed at the cursor, Enter blanks the line again, the cursor
// follows, data-waiting goes false and true. What a key costs any page that changes a row.
const promptRow = rows.findIndex((row) => row.startsWith('? '));
fs.writeFileSync(path.join(work, 'static_keys.html'), fs.readFileSync(path.join(work, 'static.html'), 'utf8')
    .replace('<div id="screen">', '<div id="screen" data-waiting="true">')
    .replace('</main>', `</main><script>
(() => {
    const screen = document.getElementById('screen');
    const cursor = document.getElementById('cursor');
    const line = screen.children[${promptRow}].firstChild;
    let typed = '';
    addEventListener('keydown', (event) => {
        event.preventDefault();
        screen.dataset.waiting = 'false';
        typed = event.key === 'Enter' ? '' : (typed + event.key.slice(0, 1)).slice(0, 70);
        line.data = ('? ' + typed).padEnd(80);
        cursor.style.setProperty('--column', String(3 + typed.length));
        screen.dataset.waiting = 'true';
    });
})();
</script>`));

// Every file of the site, in its folders, but the precompressed copies (.gz, .br) beside them.
const siteFiles = fs.readdirSync(siteDir, {recursive: true})
    .filter((file) => fs.statSync(path.join(siteDir, file)).isFile() && !/\.(gz|br)$/.test(file));
const siteBytes = siteFiles.reduce((sum, file) => sum + gzipped(path.join(siteDir, file)), 0);
const siteRaw = siteFiles.reduce((sum, file) => sum + fs.statSync(path.join(siteDir, file)).size, 0);
const wasmFile = siteFile(siteDir, 'quellix.wasm'); // named after its content
const wasmRaw = fs.statSync(wasmFile).size;
const wasmGzipped = gzipped(wasmFile);
const staticBytes = gzipped(path.join(work, 'static.html')) + (styleSheet ? gzipped(path.join(work, styleSheet)) : 0);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentileOf = (values, p) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1))];
};

// ---- Navigation to the first complete page ----
// `ready`: a second moment, the first frame after it holds (the static page: the same as `complete`).
async function loadTime(url, complete, ready, rate, slow = false) {
    const {page, requests, close} = await freshPage(rate, slow);
    await page.evaluateOnNewDocument((completeSource, readySource) => {
        // The first animation frame after each condition holds.
        const conditions = [['quellixComplete', completeSource], ['quellixReady', readySource]]
            .map(([name, source]) => ({name, holds: new Function('return (' + source + ')()'), met: false}));
        const watch = () => {
            for (const condition of conditions) {
                if (condition.met || !condition.holds()) continue;
                condition.met = true;
                requestAnimationFrame(() => {
                    window[condition.name] = performance.now();
                    // The page's requests so far, itself and those Resource Timing lists (data: URLs are none).
                    window[condition.name + 'Requests'] = 1 + performance.getEntriesByType('resource')
                        .filter((entry) => !entry.name.startsWith('data:')).length;
                });
            }
            return conditions.every((condition) => condition.met);
        };
        const observer = new MutationObserver(() => { if (watch()) observer.disconnect(); });
        document.addEventListener('readystatechange', () => { if (watch()) observer.disconnect(); });
        document.fonts.addEventListener('loadingdone', () => { if (watch()) observer.disconnect(); });
        observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
        // When the game's code has been fetched and compiled.
        for (const name of ['compileStreaming', 'compile']) {
            const original = WebAssembly[name];
            if (!original) continue;
            WebAssembly[name] = (...source) => original.apply(WebAssembly, source)
                .then((compiled) => { window.quellixCompiledAt = performance.now(); return compiled; });
        }
    }, complete.toString(), ready.toString());
    await page.goto(url, {timeout: 120000});
    await page.waitForFunction(() => window.quellixComplete !== undefined && window.quellixReady !== undefined,
        {timeout: slow ? 120000 : 20000});
    const time = await page.evaluate(() => ({complete: window.quellixComplete, ready: window.quellixReady,
        compiled: window.quellixCompiledAt, readyRequests: window.quellixReadyRequests}));
    if (slow) {
        // The rest of the first load: until no request has started or ended for 3 s.
        let count = -1, finished = -1;
        for (;;) {
            const now = [requests.size, [...requests.values()].filter((request) => request.bytes > 0).length];
            if (now[0] === count && now[1] === finished) break;
            [count, finished] = now;
            await new Promise((resolve) => setTimeout(resolve, 3000));
        }
        time.requests = [...requests.values()];
    }
    await close();
    return time;
}
// The slow network's loads, game and static page alternating: medians, and the game's requests of
// the last load.
async function projectServer(root) {
    const process = spawn('python3', [path.join(here, '..', 'web', 'serve_site.py'), '--port', '0', root],
        {stdio: ['ignore', 'pipe', 'inherit']});
    const url = await new Promise((resolve, reject) => {
        let out = '';
        process.stdout.on('data', (data) => {
            out += data;
            const match = /http:\/\/[^ \n]+\//.exec(out);
            if (match) resolve(match[0]);
        });
        process.on('exit', (code) => reject(new Error(`serve_site.py ended (${code})`)));
    });
    return {url, stop: () => process.kill()};
}
async function slowLoads() {
    const nan = {game: NaN, ready: NaN, plain: NaN, readyRequests: NaN, requests: []};
    if (!PARTS.has('slow')) return nan;
    const game = [], ready = [], plain = [];
    let last = null;
    const project = await projectServer(work);
    for (let i = 0; i < 2 * RUNS + 1; ++i) {
        last = await loadTime(project.url, gameComplete, gameReady, 4, true);
        game.push(last.complete);
        ready.push(last.ready);
        plain.push((await loadTime(project.url + 'static.html', staticComplete, staticComplete, 4, true)).complete);
    }
    project.stop();
    return {game: median(game), ready: median(ready), plain: median(plain), readyRequests: last.readyRequests,
        requests: last.requests};
}
async function loads(rate) {
    if (!PARTS.has('load')) return {game: NaN, plain: NaN, ready: NaN, compiled: NaN};
    const game = [], plain = [], ready = [], compiled = [];
    for (let i = 0; i < 2 * RUNS + 1; ++i) {
        const time = await loadTime(server.url, gameComplete, gameReady, rate);
        game.push(time.complete);
        ready.push(time.ready);
        compiled.push(time.compiled);
        plain.push((await loadTime(server.url + 'static.html', staticComplete, staticComplete, rate)).complete);
    }
    return {game: median(game), plain: median(plain), ready: median(ready), compiled: median(compiled)};
}

// ---- A key ----
// The key's time is taken before the page's own listener runs (the game answers within it).
async function keyRun(rate, url) {
    const {page, close} = await freshPage(rate);
    await openAtStatusPrompt(page, url, untilSettled);
    await page.evaluate(() => {
        window.quellixKeys = [];
        const screen = document.getElementById('screen');
        const channel = new MessageChannel();
        let pending = null;
        channel.port1.onmessage = () => {
            pending.painted = performance.now() - pending.start;
            window.quellixKeys.push(pending);
            pending = null;
        };
        new MutationObserver(() => {
            const start = window.quellixKeyTime;
            if (start === null || screen.dataset.waiting !== 'true') return;
            window.quellixKeyTime = null;
            pending = {start, done: performance.now() - start, lag: window.quellixKeyHandled - start};
            requestAnimationFrame((frameTime) => {
                pending.frame = performance.now() - start;
                pending.frameBegan = frameTime - start; // the frame's own time (its vsync), from the key
                channel.port2.postMessage(0);
            });
        }).observe(screen, {subtree: true, childList: true, characterData: true, attributes: true});
    });
    // The time between two frames: the median over a second of animation frames (before the keys).
    const interval = await page.evaluate(() => new Promise((resolve) => {
        const times = [];
        const step = (time) => {
            times.push(time);
            if (times.length < 61) requestAnimationFrame(step);
            else resolve(times.slice(1).map((at, i) => at - times[i]).sort((a, b) => a - b)[30]);
        };
        requestAnimationFrame(step);
    }));
    const keySequence = ['Digit9', 'Digit9', 'Enter'];
    for (let i = 0; i < KEYS; ++i) {
        // A player's key comes at any moment of the 16.7 ms between two frames, not just after one.
        await new Promise((resolve) => setTimeout(resolve, Math.random() * 17));
        await page.keyboard.press(keySequence[i % 3]);
        await page.waitForFunction((n) => window.quellixKeys.length >= n, {timeout: 10000, polling: 'raf'}, i + 1);
    }
    const measured = await page.evaluate(() => window.quellixKeys);
    await close();
    const of = (field) => measured.map((key) => key[field]);
    const painted = of('painted');
    // A key shows in the first frame after it when the frame that shows it began (its vsync) no
    // later than one frame's time after the key, a frame that began before the key (the browser
    // starts one late within its time) included; and that frame's style, layout and paint were done
    // within its own time, before the next frame's.
    const slack = 0.5; // ms: the vsync's jitter
    const firstFrame = measured.filter((key) => key.frameBegan <= interval + slack);
    const firstFramePainted = firstFrame.filter((key) => key.painted <= key.frameBegan + interval + slack);
    const work = measured.map((key) => key.done - key.lag);
    return {
        done50: percentileOf(of('done'), 50), done99: percentileOf(of('done'), 99),
        lag50: percentileOf(of('lag'), 50), lag99: percentileOf(of('lag'), 99),
        work50: percentileOf(work, 50), work99: percentileOf(work, 99),
        frame50: percentileOf(of('frame'), 50), frame99: percentileOf(of('frame'), 99),
        painted50: percentileOf(painted, 50), painted99: percentileOf(painted, 99),
        within16: painted.filter((time) => time <= 16).length / painted.length,
        slowest: Math.max(...painted),
        nextFrame: firstFrame.length / measured.length,
        nextFramePainted: firstFramePainted.length / measured.length,
        interval,
    };
}
async function keys(rate, url) {
    if (!PARTS.has('key')) return Object.fromEntries(['done50', 'done99', 'lag50', 'lag99', 'work50', 'work99', 'frame50', 'frame99', 'painted50', 'painted99', 'within16', 'slowest', 'nextFrame', 'nextFramePainted', 'interval'].map((field) => [field, NaN]));
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await keyRun(rate, url));
    return Object.fromEntries(Object.keys(runs[0]).map((field) => [field, median(runs.map((run) => run[field]))]));
}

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
async function idleRun(url, rate, game) {
    const {page, session, close} = await freshPage(rate);
    await page.goto(url);
    if (game) {
        await untilSettled(page);
        await page.keyboard.type('normal');
        await page.keyboard.press('Enter');
        await untilSettled(page);
    }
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
    const wasmMemory = game ? await page.evaluate(() => window.quellix.wasmMemoryBytes()) : 0;
    await close();
    return {
        taskMs: (after.TaskDuration - before.TaskDuration) * 1000,
        scriptMs: (after.ScriptDuration - before.ScriptDuration) * 1000,
        cpuMs: cpu,
        heap: collected.JSHeapUsedSize,
        wasmMemory,
    };
}
async function idle(url, rate, game) {
    if (!PARTS.has('idle')) return {taskMs: NaN, scriptMs: NaN, cpuMs: NaN, heap: NaN, wasmMemory: NaN};
    const runs = [];
    for (let i = 0; i < RUNS; ++i) runs.push(await idleRun(url, rate, game));
    return Object.fromEntries(Object.keys(runs[0]).map((field) => [field, median(runs.map((run) => run[field]))]));
}

const results = [];
for (const rate of RATES) {
    results.push({
        rate,
        load: await loads(rate),
        key: await keys(rate, server.url),
        staticKey: await keys(rate, server.url + 'static_keys.html'),
        idle: await idle(server.url, rate, true),
        staticIdle: await idle(server.url + 'static.html', rate, false),
    });
}

const slow = await slowLoads();

await browser.close();
await server.stop();
fs.rmSync(work, {recursive: true, force: true});

// ---- The figures ----
const kb = (bytes) => (Number.isNaN(bytes) ? '-' : (bytes / 1024).toFixed(1) + ' KB');
const ms = (value) => (Number.isNaN(value) ? '-' : value.toFixed(1) + ' ms');
const verdict = (met) => (met ? 'met' : 'MISSED');
const header = ['', ...results.map(({rate}) => (rate === 1 ? 'full speed' : `CPU ${rate}x slower`)), '', 'goal'];
const lines = [header,
    [`site bytes gzipped (${siteFiles.length} files; raw ${kb(siteRaw)})`, ...results.map(() => kb(siteBytes)),
        `static ${kb(staticBytes)}`, '<= 150 KB ' + verdict(siteBytes <= 150 * 1024)],
    [`  of which quellix.wasm (raw ${kb(wasmRaw)})`, ...results.map(() => kb(wasmGzipped)), '', ''],
];
const row = (label, value, goal = '') => lines.push([label, ...results.map(value), '', goal]);
row(`first complete page (median of ${2 * RUNS + 1})`, ({load}) => ms(load.game));
row('  static page', ({load}) => ms(load.plain));
row('  page / static page', ({load}) => (load.game / load.plain).toFixed(2) + 'x',
    '<= 2.0x ' + verdict(results.every(({load}) => load.game <= 2 * load.plain)));
row('  until the game\'s code is fetched and compiled', ({load}) => ms(load.compiled));
row('  until the game waits for its first key', ({load}) => ms(load.ready));
lines.push([`a key (${KEYS} keys in each of ${RUNS} runs; median of the runs)`, ...results.map(() => ''), '', '']);
row('  key -> game and DOM done: median', ({key}) => ms(key.done50));
const slowest = results.reduce((a, b) => (b.rate > a.rate ? b : a)); // the goal is for the slowest CPU
row('    99th percentile', ({key}) => ms(key.done99), `<= 4 ms at ${slowest.rate}x ` + verdict(slowest.key.done99 <= 4));
row('    of which the browser\'s, to the page\'s first listener: median / p99', ({key}) => ms(key.lag50) + ' / ' + ms(key.lag99));
row('    and the page\'s own, from there: median / p99', ({key}) => ms(key.work50) + ' / ' + ms(key.work99));
row('  key -> next frame starts (animation frame): median', ({key}) => ms(key.frame50));
row('    99th percentile', ({key}) => ms(key.frame99));
row('  key -> next frame done (style, layout, paint): median', ({key}) => ms(key.painted50));
row('    99th percentile', ({key}) => ms(key.painted99), '<= 17 ms ' + verdict(results.every(({key}) => key.painted99 <= 17)));
row('    within 16 ms / slowest', ({key}) => (key.within16 * 100).toFixed(1) + ' % / ' + ms(key.slowest));
const share = (value) => (Number.isNaN(value) ? '-' : (value * 100).toFixed(1) + ' %');
row('  keys shown in the next frame (no frame missed)', ({key}) => share(key.nextFrame));
row('    and painted within that frame', ({key}) => share(key.nextFramePainted),
    '100 % ' + verdict(results.every(({key}) => key.nextFramePainted >= 0.995)));
row('    (the time between two frames)', ({key}) => ms(key.interval));
row('  static page with a key script: key -> DOM done, 99th percentile', ({staticKey}) => ms(staticKey.done99));
row('    of which the browser\'s: median / p99', ({staticKey}) => ms(staticKey.lag50) + ' / ' + ms(staticKey.lag99));
row('    key -> next frame done, 99th percentile', ({staticKey}) => ms(staticKey.painted99));
row('    keys shown in the next frame / and painted within it', ({staticKey}) =>
    share(staticKey.nextFrame) + ' / ' + share(staticKey.nextFramePainted));
lines.push([`idle 10 s at a prompt (median of ${RUNS})`, ...results.map(() => ''), '', '']);
row('  main-thread tasks', ({idle: cost}) => ms(cost.taskMs), '< 10 ms ' + verdict(results.every(({idle: cost}) => cost.taskMs < 10)));
row('    static page', ({staticIdle}) => ms(staticIdle.taskMs));
row('  of which scripts', ({idle: cost}) => ms(cost.scriptMs));
row('  CPU of all Chromium processes', ({idle: cost}) => ms(cost.cpuMs));
row('    static page', ({staticIdle}) => ms(staticIdle.cpuMs));
row('JS heap in use', ({idle: cost}) => kb(cost.heap));
row('    static page', ({staticIdle}) => kb(staticIdle.heap));
row('WebAssembly memory', ({idle: cost}) => kb(cost.wasmMemory));
console.log('Browser page cost, headless Chromium at 1024x720, beside a static page of the same 25 rows');
for (const [label, ...cells] of lines) {
    const goal = cells.pop();
    const note = cells.pop();
    console.log((label.padEnd(58) + cells.map((cell) => cell.padStart(20)).join('') + '  ' + note.padEnd(15) + goal).trimEnd());
}
if (PARTS.has('slow')) {
    const {download, latency} = PredefinedNetworkConditions['Slow 3G'];
    const sent = slow.requests.reduce((sum, request) => sum + request.bytes, 0);
    console.log(`Slow 3G (${(download * 8 / 1000).toFixed(0)} kbit/s, ${latency} ms latency), CPU 4x slower, ` +
        `median of ${2 * RUNS + 1}:`);
    console.log(`  first page shown ${ms(slow.game)}, static page ${ms(slow.plain)}`);
    console.log(`  keys count (the game waits for its first key) ${ms(slow.ready)}: ` +
        `${(slow.ready / slow.plain).toFixed(2)}x the static page, <= 2.0x ${verdict(slow.ready <= 2 * slow.plain)}`);
    console.log(`  requests until keys count: ${slow.readyRequests}, <= 6 ${verdict(slow.readyRequests <= 6)}; ` +
        `the first load in all: ${slow.requests.length} requests, ${kb(sent)} as sent`);
    for (const request of slow.requests) {
        console.log(`    ${kb(request.bytes).padStart(10)}  ${new URL(request.url).pathname}`);
    }
}
console.log(`(the benchmark took ${((performance.now() - started) / 1000).toFixed(0)} s)`);
