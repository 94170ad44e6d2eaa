// What runs before the page's module (web/site/first_load.mjs, storage.mjs and layout.mjs, which
// index.html's inline scripts are made of), on stand-ins for the window: the first page or a blank
// one, the early keys, the game's code counted as it arrives, the scripts started after the first
// paint, the cell size, the settings in storage that refuses.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {blankRows, compileGame, keepEarlyKeys, linkManifest, opensOnFirstPage, runScript, startAfterFirstPaint} from '../../web/site/first_load.mjs';
import {cellOf, createLayout} from '../../web/site/layout.mjs';
import {GAME_PREFIX, TAB, createSettings, storageOf} from '../../web/site/storage.mjs';

const mapStorage = (entries = {}) => {
    const items = new Map(Object.entries(entries));
    return {
        items,
        getItem: (key) => (items.has(key) ? items.get(key) : null),
        setItem: (key, value) => { items.set(key, String(value)); },
    };
};
const refusing = {getItem() { throw new Error('SecurityError'); }, setItem() { throw new Error('QuotaExceededError'); }};

test('the first page stands for a new game, not for a replay or this tab\'s unfinished game', () => {
    const session = mapStorage({[TAB]: 'abc'});
    const kept = (meta) => mapStorage({[GAME_PREFIX + 'abc']: meta});
    const cases = [
        ['no address, nothing kept', '', mapStorage(), mapStorage(), true],
        ['a replay link', '#replay=AAAA', mapStorage(), mapStorage(), false],
        ['a replay link from a key on', '#at=3&replay=AAAA', mapStorage(), mapStorage(), false],
        ['another fragment', '#hello', mapStorage(), mapStorage(), true],
        ['the tab\'s game, unfinished', '', session, kept('{"chunks":1,"updated":1,"finished":false}'), false],
        ['the tab\'s game, finished', '', session, kept('{"chunks":1,"updated":1,"finished":true}'), true],
        ['the tab\'s slot gone', '', session, mapStorage(), true],
        ['the slot damaged', '', session, kept('{not json'), true],
        ['storage refused', '', refusing, refusing, true],
        ['no storage at all', '', null, null, true],
    ];
    for (const [label, hash, tabStorage, storage, expected] of cases) {
        assert.equal(opensOnFirstPage(hash, tabStorage, storage), expected, label);
    }
});

test('the rows blanked until the game draws its own', () => {
    const rows = Array.from({length: 3}, (_, i) => ({textContent: 'row ' + i, nextElementSibling: null}));
    rows[0].nextElementSibling = rows[1];
    rows[1].nextElementSibling = rows[2];
    blankRows({firstElementChild: rows[0]});
    assert.deepEqual(rows.map((row) => row.textContent), Array(3).fill(' '.repeat(80)));
});

test('the keys pressed early are kept in order, by one capturing listener that can be removed', () => {
    const added = [];
    const target = {addEventListener: (...args) => added.push(args)};
    const early = keepEarlyKeys(target);
    assert.equal(added.length, 1);
    const [type, listener, capture] = added[0];
    assert.deepEqual([type, listener, capture], ['keydown', early.listener, true]);
    listener({key: 'a'});
    listener({key: 'b'});
    assert.deepEqual(early.events.map((event) => event.key), ['a', 'b']);
});

// A window's fetch and WebAssembly for compileGame: `response` what the fetch answers.
function fetchingPage(response, {streaming = true} = {}) {
    const seen = {urls: [], compiled: null};
    const WebAssembly = {
        compile: async (bytes) => ({compiledFrom: bytes}),
        ...(streaming ? {compileStreaming: async (fetched) => {
            const answer = await fetched;
            const bytes = new Uint8Array(await answer.arrayBuffer());
            return {compiledFrom: bytes, type: answer.headers.get('content-type')};
        }} : {}),
    };
    return {seen, page: {fetch: async (url) => { seen.urls.push(url); return response; }, WebAssembly, TransformStream, Response}};
}

test('the game\'s code is fetched and compiled, its bytes counted as they arrive', async () => {
    const bytes = new Uint8Array(3000).fill(7);
    const body = new Blob([bytes.subarray(0, 2048), bytes.subarray(2048)]).stream();
    const {page, seen} = fetchingPage(new Response(body, {status: 200}));
    const shown = [];
    const module = await compileGame(page, 'quellix.wasm', (kilobytes) => shown.push(kilobytes));
    assert.deepEqual(seen.urls, ['quellix.wasm']);
    assert.deepEqual(module.compiledFrom, bytes);
    assert.equal(module.type, 'application/wasm', 'a counted response is still WebAssembly to compileStreaming');
    assert.equal(shown.at(-1), 3, 'the last count is the whole file, in KB');
});

test('without compileStreaming, the bytes are compiled whole', async () => {
    const {page} = fetchingPage(new Response(new Uint8Array([1, 2, 3]), {status: 200}), {streaming: false});
    const module = await compileGame(page, 'quellix.wasm', () => {});
    assert.deepEqual(new Uint8Array(module.compiledFrom), new Uint8Array([1, 2, 3]));
});

test('a failed fetch rejects the compiled promise, and is no unhandled rejection', async () => {
    const {page} = fetchingPage(new Response('gone', {status: 404}));
    const unhandled = [];
    const onUnhandled = (error) => unhandled.push(error);
    process.on('unhandledRejection', onUnhandled);
    const compiled = compileGame(page, 'quellix.wasm', () => {});
    await new Promise((resolve) => setTimeout(resolve, 20));
    process.off('unhandledRejection', onUnhandled);
    assert.deepEqual(unhandled, []);
    await assert.rejects(compiled, /HTTP status 404/);
});

// A window with its own timers and frames, run by hand: `fonts` null for a browser without them.
function timedPage({firstPage, fonts = {load: () => Promise.resolve([])}}) {
    const classes = new Set(['loading', ...(firstPage ? ['first-page'] : [])]);
    const timers = [];
    const page = {
        document: {
            body: {classList: {contains: (name) => classes.has(name), add: (name) => classes.add(name), remove: (name) => classes.delete(name)}},
            fonts,
        },
        setTimeout: (run, ms) => timers.push({run, ms}) - 1,
        clearTimeout: (id) => { if (id !== null && timers[id]) timers[id].cleared = true; },
        requestAnimationFrame: (run) => timers.push({run, ms: 'frame'}),
    };
    // Runs the timers due within `ms` (frames count as due at once), in order.
    const advance = (ms) => {
        for (let i = 0; i < timers.length; ++i) {
            const timer = timers[i];
            if (timer.done || timer.cleared || (timer.ms !== 'frame' && timer.ms > ms)) continue;
            timer.done = true;
            timer.run();
        }
    };
    return {page, classes, advance};
}

test('the scripts start at once for a page without the first page, or without font loading', () => {
    for (const options of [{firstPage: false}, {firstPage: true, fonts: null}]) {
        const {page} = timedPage(options);
        let starts = 0;
        startAfterFirstPaint(page, () => ++starts);
        assert.equal(starts, 1, JSON.stringify(options));
    }
});

test('with the first page, the scripts start after its font and a painted frame, once', async () => {
    const {page, advance} = timedPage({firstPage: true});
    let starts = 0;
    startAfterFirstPaint(page, () => ++starts);
    assert.equal(starts, 0, 'not before the font');
    await Promise.resolve(); // the font loaded
    await Promise.resolve();
    advance(0);              // the frame, then the task after it
    assert.equal(starts, 1);
    advance(2000);           // the fallback no more
    assert.equal(starts, 1, 'started once');
});

test('a font that never comes holds the scripts up a second; a long load is told while the page still loads', () => {
    const {page, classes, advance} = timedPage({firstPage: true, fonts: {load: () => new Promise(() => {})}});
    let starts = 0;
    startAfterFirstPaint(page, () => ++starts);
    advance(999);
    assert.equal(starts, 0);
    advance(1000);
    assert.equal(starts, 1, 'the fallback');
    assert.equal(classes.has('slow-load'), false);
    advance(1500);
    assert.equal(classes.has('slow-load'), true, 'told at 1.5 s');

    const loaded = timedPage({firstPage: true, fonts: {load: () => new Promise(() => {})}});
    startAfterFirstPaint(loaded.page, () => {});
    loaded.classes.delete('loading'); // the game's module is there
    loaded.advance(1500);
    assert.equal(loaded.classes.has('slow-load'), false, 'not told once loaded');
});

test('a script is run as a module or not, and its end told, loaded or failed', () => {
    const appended = [];
    const document = {createElement: () => ({}), body: {appendChild: (element) => appended.push(element)}};
    const then = () => {};
    runScript(document, 'quellix.js', false, then);
    runScript(document, 'main.mjs', true, null);
    assert.equal(appended[0].src, 'quellix.js');
    assert.equal(appended[0].type, undefined);
    assert.equal(appended[0].onload, then);
    assert.equal(appended[0].onerror, then);
    assert.deepEqual([appended[1].src, appended[1].type, appended[1].onload], ['main.mjs', 'module', undefined]);
});

test('the manifest is linked once the page has loaded, at once if it has', () => {
    for (const readyState of ['loading', 'interactive', 'complete']) {
        const head = [];
        const listeners = [];
        const window = {
            document: {readyState, head: {appendChild: (element) => head.push(element)}, createElement: () => ({})},
            addEventListener: (type, listener, options) => listeners.push({type, listener, options}),
        };
        linkManifest(window, 'manifest.json');
        if (readyState !== 'complete') {
            assert.deepEqual(head, [], `${readyState}: not before the load`);
            assert.deepEqual(listeners.map(({type, options}) => [type, options]), [['load', {once: true}]]);
            listeners[0].listener();
        }
        assert.deepEqual(head, [{rel: 'manifest', href: 'manifest.json'}], readyState);
    }
});

test('cells: the largest of whole device pixels that fit, near 9:16, or near 5:12 in the 4:3 shape', () => {
    const cases = [
        // width, height (device pixels), vga, cell
        [1280 - 12, 800 - 52 - 6, false, {width: 15, height: 27}],
        [1268, 742, true, {width: 12, height: 29}],
        [390 * 3, 844 * 3, false, {width: 14, height: 25}],
        [80 * 9, 25 * 16, false, {width: 9, height: 16}],   // exactly the VGA cell
        [80 * 9 - 1, 25 * 16, false, {width: 8, height: 14}],
        [100, 40, false, {width: 1, height: 2}],          // too small: the least cell
        [100, 40, true, {width: 1, height: 2}],
    ];
    for (const [width, height, vga, cell] of cases) assert.deepEqual(cellOf(width, height, vga), cell, `${width}x${height} ${vga}`);
});

test('the layout puts the cell in the root\'s properties, and knows when a resize made it stale', () => {
    const listeners = {};
    const properties = new Map();
    const root = {clientWidth: 1280, style: {setProperty: (name, value) => properties.set(name, value)}, dataset: {}};
    const page = {
        document: {documentElement: root}, devicePixelRatio: 1, innerWidth: 1280, innerHeight: 800, visualViewport: null,
        addEventListener: (type, listener) => { listeners[type] = listener; },
    };
    let vga = false;
    const layout = createLayout(page, () => vga);
    const cell = layout.apply();
    assert.deepEqual(cell, cellOf(1280 - 12, 800 - 52 - 6, false));
    assert.equal(properties.get('--cell-w'), cell.width + 'px');
    assert.equal(properties.get('--row-h'), cell.height + 'px');
    assert.deepEqual([root.dataset.cell, root.dataset.shape], [`${cell.width}x${cell.height}`, 'square']);
    assert.equal(layout.stale(), false);
    listeners.resize();
    assert.equal(layout.stale(), true);
    vga = true;
    layout.apply();
    assert.equal(layout.stale(), false);
    assert.equal(root.dataset.shape, 'vga');
});

test('settings: switches and the shape kept, and storage that refuses reads as the defaults', () => {
    const storage = mapStorage();
    const settings = createSettings(storage);
    assert.deepEqual([settings.isOn('muted'), settings.isOn('announce'), settings.vgaShape(), settings.isOn('narrow')], [false, true, false, true]);
    settings.set('muted', true);
    settings.set('announce', false);
    settings.setVgaShape(true);
    settings.set('narrow', false);
    const again = createSettings(storage);
    assert.deepEqual([again.isOn('muted'), again.isOn('announce'), again.vgaShape(), again.isOn('narrow')], [true, false, true, false]);
    settings.set('announce', true);
    assert.equal(again.isOn('announce'), true);
    settings.set('muted', false);
    assert.equal(again.isOn('muted'), false);
    assert.equal(storage.items.size, 4, 'one item a setting');
    for (const broken of [refusing, null]) {
        const none = createSettings(broken);
        none.set('announce', false);
        none.set('muted', true);
        none.setVgaShape(true);
        none.set('narrow', false);
        assert.deepEqual([none.isOn('muted'), none.isOn('announce'), none.vgaShape(), none.isOn('narrow')], [false, true, false, true]);
    }
});

test('storage a private mode refuses to show is none', () => {
    const page = {localStorage: mapStorage(), get sessionStorage() { throw new Error('SecurityError'); }};
    assert.equal(storageOf(page, 'localStorage'), page.localStorage);
    assert.equal(storageOf(page, 'sessionStorage'), null);
});
