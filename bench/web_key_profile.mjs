// Where the time of a key goes in the browser page: the keys of web_cost.mjs (9, 9, Enter at the
// status prompt), each at a random moment between two frames, under Chromium's CPU profiler and its
// trace at once, with the CPU slowed down (CDP Emulation.setCPUThrottlingRate).
//
//   node bench/web_key_profile.mjs [SITE_DIR] [RATE]      (default build-web/site and 4)
//   QUELLIX_BENCH_KEYS=N  keys profiled (default 300)
//
// The CPU profile's samples (one every 50 us) are put into parts by their stack: the key event's
// mapping (decodeEvent and what it calls in the module), the page's key handler and key queue, the
// Asyncify bookkeeping in JavaScript (unwinding and the rewind's start), the game in WebAssembly
// (the rewind back into the key read included: its frames run the same functions), the rows handed
// to JavaScript and written into the DOM (present), garbage collection; not the browser's own work
// (left out: "(program)", native work, which with a slowed CPU also holds the time the throttler
// keeps the thread stopped). The trace gives the renderer's main thread's
// events per key: the key's dispatch, the microtasks, style, layout, paint and the commit.
// A module linked with its function names (--profiling-funcs) names the game's functions; without
// them the WebAssembly functions are counted all the same.
import fs from 'node:fs';
import path from 'node:path';

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const rate = Number(process.argv[3] || 4);
const KEYS = Math.max(3, Number(process.env.QUELLIX_BENCH_KEYS) || 300);
const here = path.dirname(new URL(import.meta.url).pathname);
const {launch, serve, siteFile, untilSettled} = await import(path.join(here, '..', 'tests', 'web', 'page_rig.mjs'));
const {openAtStatusPrompt} = await import(path.join(here, 'status_prompt.mjs'));
if (!fs.existsSync(path.join(siteDir, 'index.html')) || !siteFile(siteDir, 'quellix.wasm')) {
    console.log(`key profile: skipped (no site in ${siteDir}: make web)`);
    process.exit(0);
}

const server = await serve(siteDir);
const browser = await launch();
const context = await browser.createBrowserContext();
const page = await context.newPage();
await page.setViewport({width: 1024, height: 720});
const session = await page.createCDPSession();
if (rate > 1) await session.send('Emulation.setCPUThrottlingRate', {rate});
await openAtStatusPrompt(page, server.url, untilSettled);
// Each key's frame, its main-thread work done, resolves window.quellixFrameDone.
await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const channel = new MessageChannel();
    let resolveDone = null;
    window.quellixArm = () => { window.quellixFrameDone = new Promise((resolve) => { resolveDone = resolve; }); };
    channel.port1.onmessage = () => resolveDone();
    new MutationObserver(() => {
        if (window.quellixKeyTime === null || screen.dataset.waiting !== 'true') return;
        window.quellixKeyTime = null;
        requestAnimationFrame(() => channel.port2.postMessage(0));
    }).observe(screen, {subtree: true, childList: true, characterData: true, attributes: true});
});

// The trace, collected while the keys are pressed.
const traceEvents = [];
session.on('Tracing.dataCollected', ({value}) => traceEvents.push(...value));
const traceDone = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
await session.send('Tracing.start', {
    transferMode: 'ReportEvents',
    traceConfig: {includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink']},
});
await session.send('Profiler.enable');
await session.send('Profiler.setSamplingInterval', {interval: 50});
await session.send('Profiler.start');
const keySequence = ['Digit9', 'Digit9', 'Enter'];
for (let i = 0; i < KEYS; ++i) {
    await new Promise((resolve) => setTimeout(resolve, Math.random() * 17));
    await page.evaluate(() => window.quellixArm());
    await page.keyboard.press(keySequence[i % 3]);
    await page.evaluate(() => window.quellixFrameDone);
}
const {profile} = await session.send('Profiler.stop');
if (process.env.QUELLIX_PROFILE_OUT) fs.writeFileSync(process.env.QUELLIX_PROFILE_OUT, JSON.stringify(profile));
await session.send('Tracing.end');
await traceDone;
await browser.close();
await server.stop();

// ---- The CPU profile, by part ----
const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
const parentOf = new Map();
for (const node of profile.nodes) for (const child of node.children || []) parentOf.set(child, node.id);
const stackOf = (id) => {
    const stack = [];
    for (let at = id; at !== undefined; at = parentOf.get(at)) stack.push(nodes.get(at).callFrame);
    return stack; // leaf first
};
const isWasm = (frame) => /\.wasm$|^wasm:/.test(frame.url) && !/^(js-to-wasm|wasm-to-js)/.test(frame.functionName);
const ASYNCIFY = /^(handleSleep|handleAsync|doRewind|allocateData|whenDone|runAndAbortIfError|maybeStopUnwind|instrumentWasmExports|setDataRewindFunc|getDataRewindFunc|__asyncjs__)/;
function partOf(stack) {
    const leaf = stack[0];
    const names = stack.map((frame) => frame.functionName);
    if (leaf.functionName === '(idle)') return null;
    if (leaf.functionName === '(garbage collector)') return 'garbage collection';
    // Native work, and with a slowed CPU the time the throttler holds the thread: see the trace.
    if (leaf.functionName === '(program)') return null;
    // A native function (a DOM call, localStorage, a builtin: no script of its own) counts for the
    // script that called it.
    const own = stack.find((frame) => frame.url || /^(js-to-wasm|wasm-to-js)/.test(frame.functionName)) || leaf;
    if (names.includes('present')) return isWasm(own) ? 'present: (in the module)' : 'present: rows to JS and DOM writes';
    if (names.some((name) => ['decodeEvent', 'decodeKeyEvent', 'decodeText'].includes(name))) return 'key event mapping (decodeEvent, its module calls)';
    if (isWasm(own)) return 'game in WebAssembly (the rewind included)';
    if (ASYNCIFY.test(own.functionName) || /\/quellix(\.[0-9a-f]{12})?\.js$/.test(own.url) || /^(js-to-wasm|wasm-to-js)/.test(own.functionName)) {
        return 'Asyncify, module glue and JS/Wasm crossings';
    }
    // (The site's modules are minified: their own functions are known by their file, not their name.)
    if (stack.some((frame) => /\/(keys|key_queue)\.([0-9a-f]{12}\.)?mjs$/.test(frame.url))) return 'key handler and key queue (JS)';
    if (/\.mjs$/.test(own.url)) return 'page script, other'; // the page's ES modules
    return 'other JS (the measuring harness, puppeteer)';
}
const parts = new Map();
const wasmFunctions = new Map();
const pageFunctions = new Map();
const interval = (profile.endTime - profile.startTime) / profile.samples.length / 1000; // ms
for (let i = 0; i < profile.samples.length; ++i) {
    const stack = stackOf(profile.samples[i]);
    const part = partOf(stack);
    if (part === null) continue;
    const ms = (profile.timeDeltas[i + 1] ?? profile.timeDeltas[i]) / 1000;
    parts.set(part, (parts.get(part) || 0) + ms);
    if (isWasm(stack[0])) wasmFunctions.set(stack[0].functionName, (wasmFunctions.get(stack[0].functionName) || 0) + ms);
    // The page's own script by where it is (its modules are minified), natives counted for it.
    const own = stack.find((frame) => frame.url);
    if (own && /\.mjs$/.test(own.url)) {
        const native = stack[0] !== own && stack[0].functionName ? ` > ${stack[0].functionName}` : '';
        const where = `${own.url.split('/').pop()}:${own.lineNumber + 1}:${own.columnNumber + 1} ${own.functionName}${native}`;
        pageFunctions.set(where, (pageFunctions.get(where) || 0) + ms);
    }
}

// ---- The trace: the renderer's main thread, by event ----
const mainThreads = new Set(traceEvents.filter((event) => event.name === 'thread_name' && event.args.name === 'CrRendererMain')
    .map((event) => `${event.pid}:${event.tid}`));
const EVENTS = ['EventDispatch', 'RunMicrotasks', 'FunctionCall', 'v8.callFunction', 'UpdateLayoutTree', 'Layout', 'PrePaint',
    'Paint', 'Layerize', 'UpdateLayer', 'Commit', 'HitTest', 'FireAnimationFrame', 'ProxyMain::BeginMainFrame'];
const totals = new Map();
const open = new Map();
for (const event of traceEvents) {
    if (!mainThreads.has(`${event.pid}:${event.tid}`) || !EVENTS.includes(event.name)) continue;
    const key = `${event.pid}:${event.tid}:${event.name}`;
    if (event.ph === 'X') totals.set(event.name, (totals.get(event.name) || 0) + (event.dur || 0) / 1000);
    else if (event.ph === 'B') open.set(key, [...(open.get(key) || []), event.ts]);
    else if (event.ph === 'E' && open.get(key)?.length) {
        totals.set(event.name, (totals.get(event.name) || 0) + (event.ts - open.get(key).pop()) / 1000);
    }
}

const per = (ms) => (ms / KEYS).toFixed(3).padStart(8) + ' ms';
console.log(`A key's cost at CPU ${rate}x slower: ${KEYS} keys (9, 9, Enter at the status prompt); per key, mean`);
console.log(`CPU profile (samples every ${(interval * 1000).toFixed(0)} us), by part:`);
const sorted = [...parts].sort((a, b) => b[1] - a[1]);
const total = sorted.reduce((sum, [, ms]) => sum + ms, 0);
for (const [part, ms] of sorted) console.log('  ' + part.padEnd(56) + per(ms) + (100 * ms / total).toFixed(1).padStart(7) + ' %');
console.log('  ' + 'all JS and WebAssembly'.padEnd(56) + per(total));
console.log('  the WebAssembly functions that took most:');
for (const [name, ms] of [...wasmFunctions].sort((a, b) => b[1] - a[1]).slice(0, 12)) {
    console.log('    ' + name.slice(0, 90).padEnd(92) + per(ms));
}
console.log('  the page\'s script that took most (file:line:column, the native call it made):');
for (const [where, ms] of [...pageFunctions].sort((a, b) => b[1] - a[1]).slice(0, 12)) {
    console.log('    ' + where.slice(0, 90).padEnd(92) + per(ms));
}
console.log('Trace, renderer main thread, by event (nested events are counted in their parents too):');
for (const name of EVENTS) if (totals.has(name)) console.log('  ' + name.padEnd(56) + per(totals.get(name)));
