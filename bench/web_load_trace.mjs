// What the browser page's main thread does while the first page loads: one cold load (a fresh
// browser context, no cache) under Chromium's trace, with the CPU slowed down (CDP
// Emulation.setCPUThrottlingRate), from the navigation's start to the first animation frame after
// the welcome page stands complete (page_complete.mjs, as web_cost.mjs has it).
//
//   node bench/web_load_trace.mjs [SITE_DIR] [RATE]      (default build-web/site and 4)
//   QUELLIX_TRACE_OUT=FILE  also writes the trace (chrome://tracing, DevTools' Performance panel)
//
// Prints the renderer main thread's time by kind (parsing, script evaluation and compiling, style,
// layout, paint, the commit), every style or layout pass that a script forced (a read of a size
// after a write: the script's frame that asked for it), when each file's request was sent and its
// answer was in (the modules' fetches, one waiting on another or not), and when the first page
// was complete.
import fs from 'node:fs';
import path from 'node:path';

const siteDir = path.resolve(process.argv[2] || 'build-web/site');
const rate = Number(process.argv[3] || 4);
const here = path.dirname(new URL(import.meta.url).pathname);
const {launch, serve, siteFile} = await import(path.join(here, '..', 'tests', 'web', 'page_rig.mjs'));
const {gameComplete} = await import(path.join(here, 'page_complete.mjs'));
if (!fs.existsSync(path.join(siteDir, 'index.html')) || !siteFile(siteDir, 'quellix.wasm')) {
    console.log(`load trace: skipped (no site in ${siteDir}: make web)`);
    process.exit(0);
}

const server = await serve(siteDir);
const browser = await launch();
// A first load warms the browser itself (its processes, the font cache of the system); the traced
// one is then a page's cold load, not the browser's.
async function load(traced) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({width: 1024, height: 720});
    // A fresh context's cache is empty; turning it off (as DevTools does) would also keep a
    // preloaded file from being used, and fetch it again.
    if (process.env.QUELLIX_TRACE_NO_CACHE) await page.setCacheEnabled(false);
    const session = await page.createCDPSession();
    if (rate > 1) await session.send('Emulation.setCPUThrottlingRate', {rate});
    await page.evaluateOnNewDocument((completeSource) => {
        const complete = new Function('return (' + completeSource + ')()');
        let seen = false;
        const watch = () => {
            if (seen || !complete()) return;
            seen = true;
            observer.disconnect();
            requestAnimationFrame(() => {
                window.quellixComplete = performance.now();
                performance.mark('quellix-complete');
            });
        };
        const observer = new MutationObserver(watch);
        observer.observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
        document.addEventListener('readystatechange', watch);
        document.fonts.addEventListener('loadingdone', watch);
    }, gameComplete.toString());
    const events = [];
    if (traced) {
        session.on('Tracing.dataCollected', ({value}) => events.push(...value));
        await session.send('Tracing.start', {
            transferMode: 'ReportEvents',
            traceConfig: {includedCategories: ['devtools.timeline', 'disabled-by-default-devtools.timeline',
                'disabled-by-default-devtools.timeline.stack', 'v8.execute', 'v8', 'blink', 'loading', 'blink.user_timing']},
        });
    }
    await page.goto(server.url);
    await page.waitForFunction(() => window.quellixComplete !== undefined, {timeout: 30000});
    const complete = await page.evaluate(() => window.quellixComplete);
    if (traced) {
        const done = new Promise((resolve) => session.once('Tracing.tracingComplete', resolve));
        await session.send('Tracing.end');
        await done;
    }
    await context.close();
    return {complete, events};
}
await load(false);
const {complete, events} = await load(true);
await browser.close();
await server.stop();
if (process.env.QUELLIX_TRACE_OUT) fs.writeFileSync(process.env.QUELLIX_TRACE_OUT, JSON.stringify({traceEvents: events}));

// The renderer's main thread of the page: the one that parsed index.html.
const threadOf = (event) => `${event.pid}:${event.tid}`;
const parse = events.find((event) => event.name === 'ParseHTML' && JSON.stringify(event.args).includes(server.url));
const main = parse ? threadOf(parse) : null;
const navigation = events.find((event) => event.name === 'navigationStart' && threadOf(event) === main)
    || events.filter((event) => threadOf(event) === main).sort((a, b) => a.ts - b.ts)[0];
const origin = navigation.ts;
const completeMark = events.find((event) => event.name === 'quellix-complete');
const end = completeMark ? completeMark.ts : Infinity;
const at = (ts) => ((ts - origin) / 1000).toFixed(1).padStart(7) + ' ms';

// The main thread's complete events (B/E pairs joined), in order, with their depth.
const spans = [];
const open = new Map();
for (const event of events.filter((e) => threadOf(e) === main).sort((a, b) => a.ts - b.ts)) {
    if (event.ts < origin || event.ts > end) continue;
    if (event.ph === 'X') spans.push({name: event.name, ts: event.ts, dur: event.dur || 0, args: event.args || {}});
    else if (event.ph === 'B') open.set(event.name, [...(open.get(event.name) || []), event]);
    else if (event.ph === 'E' && open.get(event.name)?.length) {
        const begin = open.get(event.name).pop();
        spans.push({name: event.name, ts: begin.ts, dur: event.ts - begin.ts, args: {...begin.args, ...event.args}});
    }
}
spans.sort((a, b) => a.ts - b.ts || b.dur - a.dur);
const SCRIPT = new Set(['EvaluateScript', 'v8.evaluateModule', 'FunctionCall', 'v8.callFunction', 'RunMicrotasks', 'TimerFire',
    'FireAnimationFrame', 'EventDispatch']);
const inside = (inner, outer) => inner.ts >= outer.ts && inner.ts + inner.dur <= outer.ts + outer.dur && inner !== outer;

// Time by kind: the outermost span of each kind (a nested one of the same kind counts once).
const KINDS = [['ParseHTML', 'parsing HTML'], ['EvaluateScript', 'classic scripts'], ['v8.evaluateModule', 'ES modules run'],
    ['v8.compile', 'JS compiling'], ['v8.compileModule', 'ES modules compiling'], ['FunctionCall', 'callbacks (promises, events)'],
    ['RunMicrotasks', 'microtasks'], ['v8.wasm.compiledModule', 'WebAssembly compiled'],
    ['UpdateLayoutTree', 'style'], ['Layout', 'layout'], ['PrePaint', 'pre-paint'], ['Paint', 'paint'], ['Commit', 'commit'],
    ['ParseAuthorStyleSheet', 'style sheet parsing']];
console.log(`The first page's load at CPU ${rate}x slower, renderer main thread, navigation to the first frame after it stood complete (${complete.toFixed(1)} ms)`);
console.log('Time by kind (outermost spans):');
for (const [name, label] of KINDS) {
    const ofKind = spans.filter((span) => span.name === name);
    const outer = ofKind.filter((span) => !ofKind.some((other) => inside(span, other)));
    if (outer.length === 0) continue;
    const total = outer.reduce((sum, span) => sum + span.dur, 0) / 1000;
    console.log('  ' + `${label} (${name})`.padEnd(52) + `${total.toFixed(1)} ms`.padStart(10) + `  ${outer.length}x`);
}

// Style and layout that a script forced: within a script's span.
const frameOf = (span) => {
    const stack = span.args.beginData?.stackTrace || span.args.data?.stackTrace || span.args.stackTrace;
    if (!stack || stack.length === 0) return '';
    const frame = stack[0];
    return `${frame.functionName || '(anonymous)'} ${path.basename(frame.url || '')}:${frame.lineNumber}`;
};
console.log('Style and layout forced by scripts:');
let forcedTotal = 0;
for (const span of spans.filter((s) => s.name === 'UpdateLayoutTree' || s.name === 'Layout')) {
    const script = spans.find((outer) => SCRIPT.has(outer.name) && inside(span, outer));
    if (!script) continue;
    forcedTotal += span.dur;
    console.log(`  ${at(span.ts)}  ${span.name.padEnd(17)}${(span.dur / 1000).toFixed(2).padStart(7)} ms  in ${script.name}  ${frameOf(span)}`);
}
console.log(`  all forced: ${(forcedTotal / 1000).toFixed(1)} ms`);

// Every style and layout pass, forced or in a frame.
const passes = spans.filter((s) => s.name === 'UpdateLayoutTree' || s.name === 'Layout');
console.log(`Style passes ${passes.filter((s) => s.name === 'UpdateLayoutTree').length}, layout passes ${passes.filter((s) => s.name === 'Layout').length}; the longest:`);
for (const span of [...passes].sort((a, b) => b.dur - a.dur).slice(0, 6)) {
    console.log(`  ${at(span.ts)}  ${span.name.padEnd(17)}${(span.dur / 1000).toFixed(2).padStart(7)} ms  ${frameOf(span)}`);
}

// The files: request sent, answer's last byte in.
console.log('Files (request sent -> last byte in):');
const requests = new Map();
for (const event of events) {
    const data = event.args?.data;
    if (!data?.requestId) continue;
    const entry = requests.get(data.requestId) || {};
    if (event.name === 'ResourceSendRequest') Object.assign(entry, {url: data.url, sent: event.ts});
    if (event.name === 'ResourceFinish') entry.finished = event.ts;
    requests.set(data.requestId, entry);
}
for (const entry of [...requests.values()].filter((e) => e.url && e.sent && e.url.startsWith(server.url)).sort((a, b) => a.sent - b.sent)) {
    const name = entry.url.replace(server.url, '') || '(index.html)';
    console.log(`  ${at(entry.sent)} -> ${entry.finished ? at(entry.finished) : '      ?   '}  ${name}`);
}
// The longest tasks.
console.log('The longest main-thread tasks:');
const tasks = spans.filter((s) => s.name === 'RunTask' || s.name === 'ThreadControllerImpl::RunTask');
for (const task of [...tasks].sort((a, b) => b.dur - a.dur).slice(0, 8).sort((a, b) => a.ts - b.ts)) {
    const within = spans.filter((s) => inside(s, task) && (SCRIPT.has(s.name) || s.name === 'ParseHTML' || s.name === 'UpdateLayoutTree'
        || s.name === 'Layout' || s.name === 'Paint' || s.name === 'v8.compileModule' || s.name === 'v8.evaluateModule'));
    const top = within.filter((s) => !within.some((o) => inside(s, o))).map((s) => `${s.name} ${(s.dur / 1000).toFixed(1)}`).join(', ');
    console.log(`  ${at(task.ts)}  ${(task.dur / 1000).toFixed(1).padStart(6)} ms  ${top}`);
}
