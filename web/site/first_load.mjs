// What runs before the page's module: index.html's three inline scripts (inline/*.mjs, put in at
// build time, make_site.cmake) call these, so that the page shows its first page from its first
// byte. The head's script keeps the keys pressed early and starts fetching and compiling the game's
// code; the script after the screen's rows leaves the first page standing or blanks it; the script
// at the end starts the page's scripts once the first page is painted. What they make is handed to
// main.mjs through window.quellix.boot (main.mjs takes it).
import {GAME_PREFIX, TAB} from './storage.mjs';

/**
 * Keeps the key events that come before the page's own listener (main.mjs takes them in order),
 * each echoed at once (echoEarlyKey).
 * @param {Window} target the window
 * @returns {{events: Event[], listener: (event: Event) => void}}
 */
export function keepEarlyKeys(target) {
    const events = [];
    const listener = (event) => {
        events.push(event);
        echoEarlyKey(target.document, event);
    };
    target.addEventListener('keydown', listener, true);
    return {events, listener};
}

/**
 * The game's code, fetched and compiled from the start while the rest of the page loads; the bytes
 * so far go to `shown(kilobytes)`. A failure is the page's to show (game.mjs), never an unhandled
 * rejection.
 * @param {{fetch: typeof fetch, WebAssembly: typeof WebAssembly, TransformStream?: typeof TransformStream,
 *          Response: typeof Response}} page
 * @param {string} url
 * @param {(kilobytes: number) => void} shown
 * @returns {Promise<WebAssembly.Module>}
 */
export function compileGame(page, url, shown) {
    const counted = (response) => {
        if (!response.ok) throw new Error('HTTP status ' + response.status);
        if (!response.body || typeof page.TransformStream !== 'function') return response;
        let loaded = 0;
        const body = response.body.pipeThrough(new page.TransformStream({
            transform(chunk, controller) {
                loaded += chunk.byteLength;
                shown(Math.round(loaded / 1024));
                controller.enqueue(chunk);
            },
        }));
        return new page.Response(body, {status: 200, headers: {'content-type': 'application/wasm'}});
    };
    const fetched = page.fetch(url, {credentials: 'same-origin'}).then(counted);
    const wasm = page.WebAssembly;
    const compiled = wasm.compileStreaming
        ? wasm.compileStreaming(fetched)
        : fetched.then((response) => response.arrayBuffer()).then((bytes) => wasm.compile(bytes));
    compiled.catch(() => {});
    return compiled;
}

/**
 * Whether the page opens on a new game's first page (which index.html holds): not for a replay
 * that the address holds (`hash`), nor for the unfinished game this tab goes on with (save.mjs: the
 * tab's id in `session` names its slot in `storage`), which show a page of their own.
 * @param {string} hash location.hash
 * @param {Storage | null} session sessionStorage
 * @param {Storage | null} storage localStorage
 */
export function opensOnFirstPage(hash, session, storage) {
    if (new URLSearchParams(hash.slice(1)).get('replay') !== null) return false;
    try {
        const tab = session.getItem(TAB);
        const meta = tab !== null ? JSON.parse(storage.getItem(GAME_PREFIX + tab)) : null;
        if (meta && !meta.finished) return false;
    } catch { /* storage refused or damaged: a new game, as save.mjs decides then */ }
    return true;
}

/**
 * A key typed on a new game's first page before the game runs, shown at once where the game will
 * show it: a character at the cursor of the answer line, Backspace taking back the last one echoed.
 * Any other key (Enter) ends the echo, for what it does is the game's to show; a key of the
 * browser's, or one that a modifier makes, is left alone and ends it too. The game, once it runs,
 * takes the same keys and draws the same characters over these. (The key itself still waits for
 * the game: this only shows it.)
 * @param {Document} document
 * @param {KeyboardEvent} event
 */
export function echoEarlyKey(document, event) {
    const screen = document ? document.getElementById('screen') : null;
    if (!screen || !document.body.classList.contains('first-page') || screen.dataset.load !== 'loading' ||
        screen.dataset.echo === 'over') return;
    const key = event.key || '';
    if (key === 'Shift' || key === 'CapsLock') return;
    const bare = !event.ctrlKey && !event.altKey && !event.metaKey && !event.isComposing && event.keyCode !== 229;
    const row = screen.children[Number(screen.dataset.cursorRow) - 1];
    const column = Number(screen.dataset.cursorColumn);
    const echoed = Number(screen.dataset.echoed || 0);
    const character = bare && key.length === 1 && key >= ' ' && key <= '~';
    const back = bare && key === 'Backspace' && echoed > 0;
    if (!row || !(character && column <= 80) && !back) {
        if (!(bare && key === 'Backspace')) screen.dataset.echo = 'over';
        return;
    }
    const at = back ? column - 1 : column;
    const text = row.textContent;
    row.textContent = text.slice(0, at - 1) + (back ? ' ' : key) + text.slice(at);
    const moved = String(back ? column - 1 : column + 1);
    screen.dataset.cursorColumn = moved;
    screen.dataset.echoed = String(echoed + (back ? -1 : 1));
    for (const id of ['cursor', 'typing']) document.getElementById(id)?.style.setProperty('--column', moved);
}

/** Blanks the screen's rows (#screen's children) until the game draws its own. */
export function blankRows(screen) {
    const blank = ' '.repeat(80);
    for (let row = screen.firstElementChild; row; row = row.nextElementSibling) row.textContent = blank;
}

/**
 * Starts the page's scripts: `start()` at once for a page without the first page, else once the
 * first page stands, its font loaded and a frame painted with it, so that the first page does not
 * wait for them. A frame that is never drawn (a tab loaded in the background) or a font that never
 * comes holds nothing up for long; a load that takes long is told (body.slow-load, quellix.css),
 * unless the game's module is there by then (the body no longer .loading).
 * @param {{document: Document, setTimeout: typeof setTimeout, clearTimeout: typeof clearTimeout,
 *          requestAnimationFrame: typeof requestAnimationFrame}} page
 * @param {() => void} start
 */
export function startAfterFirstPaint(page, start) {
    const body = page.document.body;
    let started = false, fallback = null;
    const once = () => {
        if (started) return;
        started = true;
        page.clearTimeout(fallback);
        start();
    };
    const fonts = page.document.fonts;
    if (!body.classList.contains('first-page') || !fonts || !fonts.load) {
        once();
        return;
    }
    fallback = page.setTimeout(once, 1000);
    page.setTimeout(() => { if (body.classList.contains('loading')) body.classList.add('slow-load'); }, 1500);
    const painted = () => { page.requestAnimationFrame(() => { page.setTimeout(once, 0); }); };
    fonts.load('16px "Quellix VGA"').then(painted, painted);
}

/**
 * Runs the script at `source` (a module when `module`), then `then()` once it has run or failed.
 * @param {Document} document
 * @param {string} source
 * @param {boolean} module
 * @param {(() => void) | null} then
 */
export function runScript(document, source, module, then) {
    const script = document.createElement('script');
    if (module) script.type = 'module';
    if (then) script.onload = script.onerror = then;
    script.src = source;
    document.body.appendChild(script);
}

/**
 * Puts the link to the web app manifest `href` into the head once the page has loaded (at once if
 * it has), after what the first page and the game need.
 * @param {Window} target the window
 * @param {string} href
 */
export function linkManifest(target, href) {
    const add = () => {
        const document = target.document;
        const link = document.createElement('link');
        link.rel = 'manifest';
        link.href = href;
        document.head.appendChild(link);
    };
    if (target.document.readyState === 'complete') add();
    else target.addEventListener('load', add, {once: true});
}
