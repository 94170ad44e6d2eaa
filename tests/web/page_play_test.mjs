// The page as a place to play, in headless Chromium and, where it is about layout or keys, Firefox
// (WebDriver BiDi): the look in whole-pixel cells, phones, keyboard-only play, accessibility
// (axe-core), and loading and its failure.
//
//   node page_play_test.mjs CASE BROWSER SITE_DIR SCRIPTS_DIR GAMES_DIR     (BROWSER: chromium or firefox)
//
// Every case fails on any error in the page's console. Exit 77: the tools are missing (skipped),
// except in CI (CI=true), where they fail.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {
    check, checkEqual, clockOf, freezeClock, keysOfScriptLine, launch, launchFirefox, readScreen,
    requireTools, runCase, sendKey, serve, untilSettled, watchErrors,
} from './page_rig.mjs';

const [caseName, browserName, siteDir, scriptsDir, gamesDir] = process.argv.slice(2);
requireTools(siteDir);
const firefox = browserName === 'firefox';
let axePath = null;
try {
    axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
} catch {
    if (caseName === 'axe') {
        if (process.env.CI === 'true') {
            console.error('FAIL: node_modules/axe-core missing (npm ci), and CI needs it');
            process.exit(1);
        }
        console.log('skipped: node_modules/axe-core (npm ci) not there');
        process.exit(77);
    }
}

const server = await serve(siteDir);
const browser = firefox ? await launchFirefox() : await launch();
if (!browser) {
    console.log('skipped: firefox not installed');
    await server.stop();
    process.exit(77);
}
let errors = [];

// A page, in a context of its own when `fresh` (no service worker from an earlier page, whose
// fetches a page's request interception never sees).
async function openPage({viewport = {width: 1280, height: 800}, clock = clockOf(''), beforeLoad = null, settle = true, fresh = false} = {}) {
    const page = fresh ? await (await browser.createBrowserContext()).newPage() : await browser.newPage();
    errors = watchErrors(page);
    await page.setViewport(viewport);
    await freezeClock(page, clock);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(server.url);
    if (settle) await untilSettled(page);
    return page;
}

// A paste, as the browser delivers one, into where keys arrive. (Firefox leaves out the data of a
// paste event a page makes: there the text is typed, a key for each character.)
const paste = async (page, text) => {
    if (firefox) {
        await page.keyboard.type(text);
        return;
    }
    await page.evaluate((t) => {
        const data = new DataTransfer();
        data.setData('text/plain', t);
        document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    }, text);
};

// The screen's geometry in device pixels: the frame, the cell, and each row's box.
const geometry = (page) => page.evaluate(() => {
    const ratio = window.devicePixelRatio;
    const frame = document.getElementById('frame').getBoundingClientRect();
    const [width, height] = document.documentElement.dataset.cell.split('x').map(Number);
    const rows = [...document.getElementById('screen').children].map((row) => {
        const box = row.getBoundingClientRect();
        return [box.left * ratio, box.top * ratio, box.width * ratio, box.height * ratio];
    });
    return {
        ratio, cell: {width, height}, frame: [frame.left * ratio, frame.top * ratio, frame.width * ratio, frame.height * ratio],
        css: {left: frame.left, top: frame.top, width: frame.width, height: frame.height, bottom: frame.bottom, right: frame.right},
        rows, viewport: [window.innerWidth, window.innerHeight],
        // The rows in view (all 25, or a window of them above an on-screen keyboard, layout.mjs), in CSS px.
        shown: (() => {
            const [first, last] = document.documentElement.dataset.rows.split('-').map(Number);
            const screen = document.getElementById('screen');
            return {first, last, top: screen.children[first - 1].getBoundingClientRect().top, bottom: screen.children[last - 1].getBoundingClientRect().bottom};
        })(),
        // The font's size in device pixels (the rows are laid out in them).
        font: parseFloat(getComputedStyle(document.getElementById('screen')).fontSize),
        line: parseFloat(getComputedStyle(document.getElementById('screen')).lineHeight),
    };
});

const nearlyWhole = (value) => Math.abs(value - Math.round(value)) < 0.02;

// Reads a screenshot (device pixels) in the page through a canvas and runs `measure` on it there.
async function measureShot(page, measure, argument) {
    const shot = await page.screenshot({encoding: 'base64'});
    return page.evaluate(async (png, source, value) => {
        const image = new Image();
        image.src = 'data:image/png;base64,' + png;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.naturalWidth;
        canvas.height = image.naturalHeight;
        const context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
        const at = (x, y) => {
            const i = (y * pixels.width + x) * 4;
            return [pixels.data[i], pixels.data[i + 1], pixels.data[i + 2]];
        };
        // The font's own bitmap of a glyph at its 16 px size: 16 rows of 9 bits.
        const bitmapOf = async (glyph) => {
            await document.fonts.load('16px "Quellix VGA"', glyph);
            const cell = document.createElement('canvas');
            cell.width = 9;
            cell.height = 16;
            const c = cell.getContext('2d', {willReadFrequently: true});
            c.fillStyle = '#fff';
            c.font = '16px "Quellix VGA"';
            c.textBaseline = 'alphabetic';
            c.fillText(glyph, 0, 12);
            const data = c.getImageData(0, 0, 9, 16).data;
            const rows = [];
            for (let y = 0; y < 16; ++y) {
                let row = '';
                for (let x = 0; x < 9; ++x) row += data[(y * 9 + x) * 4 + 3] > 127 ? '#' : '.';
                rows.push(row);
            }
            return rows;
        };
        return new Function('at', 'bitmapOf', 'width', 'height', 'value', `return (${source})(at, bitmapOf, width, height, value);`)(
            at, bitmapOf, pixels.width, pixels.height, value);
    }, shot, measure.toString(), argument);
}

// The pixels of runs of █ that are not the text's colour, and glyphs as the screenshot shows them
// (sampled at the middle of each of the glyph's 9 by 16 font pixels: the cell's ninths across, and
// down from where the font's top lies in its line, within the cell, which clips what the font has
// beyond it) against the font's bitmaps.
async function measureLook(page, g, runs, glyphs) {
    return measureShot(page, async (at, bitmapOf, width, height, {g, runs, glyphs}) => {
        const [left, top] = g.frame;
        const {width: w, height: h} = g.cell;
        const result = {seams: [], glyphs: []};
        for (const {row, from, to} of runs) {
            let off = 0;
            let first = null;
            for (let y = Math.round(top + (row - 1) * h); y < Math.round(top + row * h); ++y) {
                for (let x = Math.round(left + (from - 1) * w); x < Math.round(left + to * w); ++x) {
                    const [r, gr, b] = at(x, y);
                    if (r !== 170 || gr !== 170 || b !== 170) {
                        ++off;
                        if (!first) first = [x, y, r, gr, b];
                    }
                }
            }
            result.seams.push({row, from, to, off, first});
        }
        for (const {row, column, glyph} of glyphs) {
            const expected = await bitmapOf(glyph);
            const shown = [];
            for (let y = 0; y < 16; ++y) {
                let line = '';
                for (let x = 0; x < 9; ++x) {
                    const inkTop = (g.line - g.font) / 2; // a whole number where the font's ascent is one
                    const down = Math.floor(inkTop + (y + 0.5) * g.font / 16);
                    if (down < 0 || down >= h) { // a font row beyond the cell, which the row clips
                        line += expected[y][x];
                        continue;
                    }
                    const [r] = at(Math.round(left + (column - 1) * w + Math.floor((x + 0.5) * w / 9)), Math.round(top + (row - 1) * h + down));
                    line += r > 85 ? '#' : '.';
                }
                shown.push(line);
            }
            let differ = 0;
            for (let y = 0; y < 16; ++y) for (let x = 0; x < 9; ++x) if (shown[y][x] !== expected[y][x]) ++differ;
            result.glyphs.push({glyph, differ, inked: expected.join('').split('#').length - 1, shown, expected});
        }
        return result;
    }, {g, runs, glyphs});
}

// ---- Phones: the tap hint, the More panel, the touch targets ----

const phoneViewport = (width, height) => ({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true});
const focusedId = (page) => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);

// The hint is a line of text; a tap on it is one on the screen: the keys go to the game.
async function phoneHint() {
    for (const [width, height] of [[390, 844], [844, 390]]) {
        const label = `${width}x${height}`;
        const page = await openPage({viewport: phoneViewport(width, height)});
        await page.evaluate(() => document.activeElement.blur());
        const hint = await page.$eval('#tap-hint', (e) => {
            const style = getComputedStyle(e), box = e.getBoundingClientRect();
            return {tag: e.tagName, role: e.getAttribute('role'), border: style.borderTopWidth, height: box.height, top: box.top};
        });
        checkEqual([hint.tag, hint.role, hint.border], ['P', null, '0px'], `${label}: the hint is text, not a button`);
        check(hint.height >= 44 && hint.top >= 0 && hint.top + hint.height <= height, `${label}: the hint a 44 px target in view (${JSON.stringify(hint)})`);
        await page.tap('#tap-hint');
        checkEqual(await focusedId(page), 'typing', `${label}: a tap on the hint puts the keys in the game`);
        check(await page.$eval('#tap-hint', (e) => e.hidden), `${label}: the hint gone after it`);
        await page.close();
    }
}

// More opens within what the screen shows, with the keyboard open or not: each of its controls in
// view, the one a tap at its middle reaches, and a tap there (page.tap's touch) reaching it; Esc, a
// tap outside and More again close it and give the keys back to the game.
async function phoneMore() {
    const shown = (page) => page.evaluate(() => {
        const view = window.visualViewport;
        const panel = document.getElementById('more-panel');
        // The panel's controls (a label's switch: the label is the target).
        window.quellixMoreItems = () => [...panel.querySelectorAll('button, input, label, a')]
            .filter((e) => e.checkVisibility() && !(e.tagName === 'INPUT' && e.closest('label')));
        const items = window.quellixMoreItems();
        return {
            open: !panel.hidden,
            view: {top: view.offsetTop, height: view.height, width: view.width},
            items: items.map((e) => {
                e.scrollIntoView({block: 'nearest'});
                const box = e.getBoundingClientRect();
                const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
                return {id: e.id || e.textContent.trim().slice(0, 12), top: box.top, bottom: box.bottom, left: box.left, right: box.right,
                    height: box.height, reached: hit !== null && (hit === e || e.contains(hit) || hit.contains(e) && hit.tagName === 'LABEL')};
            }),
        };
    });
    // Each control of the open panel tapped at its middle, its click caught before it acts: the
    // controls the taps reached, in order.
    const tapEach = async (page) => {
        await page.evaluate(() => {
            window.quellixTapped = [];
            window.quellixCatchTap = (event) => {
                const target = event.target.closest('button, label, a, input');
                window.quellixTapped.push(target ? target.id || target.textContent.trim().slice(0, 12) : event.target.tagName);
                event.preventDefault();
                event.stopImmediatePropagation();
            };
            window.addEventListener('click', window.quellixCatchTap, true);
        });
        const count = await page.evaluate(() => window.quellixMoreItems().length);
        for (let i = 0; i < count; ++i) {
            const [x, y] = await page.evaluate((index) => {
                const item = window.quellixMoreItems()[index];
                item.scrollIntoView({block: 'nearest'});
                const box = item.getBoundingClientRect();
                return [box.left + box.width / 2, box.top + box.height / 2];
            }, i);
            await page.touchscreen.tap(x, y);
            await page.waitForFunction((n) => window.quellixTapped.length > n, {timeout: 5000}, i).catch(() => {});
        }
        return page.evaluate(() => {
            window.removeEventListener('click', window.quellixCatchTap, true);
            return window.quellixTapped;
        });
    };
    const cases = [
        ['390x844', phoneViewport(390, 844), null],
        ['390x450 (the page resized by the keyboard)', phoneViewport(390, 450), null],
        ['390x844, a keyboard over the page leaving 450', phoneViewport(390, 844), 450],
        ['844x390', phoneViewport(844, 390), null],
    ];
    for (const [label, viewport, cut] of cases) {
        const page = await openPage({viewport});
        if (cut) {
            await page.evaluate((h) => {
                Object.defineProperty(window.visualViewport, 'height', {configurable: true, get: () => h});
                window.visualViewport.dispatchEvent(new Event('resize'));
            }, cut);
        }
        const ways = [
            ['Esc', () => page.keyboard.press('Escape')],
            ['a tap outside', async () => {
                const [x, y] = await page.evaluate(() => {
                    const box = document.getElementById('more-panel').getBoundingClientRect(), view = window.visualViewport;
                    return [[8, 8], [8, view.height - 8], [view.width - 8, 8]]
                        .find(([x, y]) => x < box.left || x > box.right || y < box.top || y > box.bottom);
                });
                await page.touchscreen.tap(x, y);
            }],
            ['More again', () => page.tap('#more')],
        ];
        for (const [way, close] of ways) {
            await page.tap('#more');
            const panel = await shown(page);
            const bottom = panel.view.top + panel.view.height;
            check(panel.open && panel.items.length >= 3, `${label}: More opens, with its controls (${panel.items.length})`);
            const out = panel.items.filter((i) => i.top < panel.view.top - 0.01 || i.bottom > bottom + 0.01 || i.left < 0 || i.right > panel.view.width + 0.01 || !i.reached);
            checkEqual(out, [], `${label}: every control of More in view and reached by a tap`);
            check(panel.items.every((i) => i.height >= 44), `${label}: More's controls 44 px tall (${JSON.stringify(panel.items.map((i) => i.height))})`);
            if (way === 'Esc') checkEqual(await tapEach(page), panel.items.map((i) => i.id), `${label}: a tap on each control of More reaches it`);
            await close();
            await page.waitForFunction(() => document.getElementById('more-panel').hidden, {timeout: 5000})
                .catch(() => check(false, `${label}: ${way} closes More`));
            checkEqual(await focusedId(page), 'typing', `${label}: ${way} closes More, the keys back in the game`);
        }
        // A control of the panel tapped: its action, the panel closed, the keys in the game.
        await page.tap('#more');
        const inPanel = await page.evaluate(() => [...document.querySelectorAll('#more-items > button')].find((b) => b.id === 'mute' || b.id === 'shape')?.id ?? null);
        if (inPanel) {
            const before = await page.$eval('#' + inPanel, (b) => b.getAttribute('aria-pressed'));
            await page.tap('#' + inPanel);
            check(await page.$eval('#' + inPanel, (b, was) => b.getAttribute('aria-pressed') !== was, before), `${label}: a tap on ${inPanel} in More works it`);
            checkEqual([await page.$eval('#more-panel', (e) => e.hidden), await focusedId(page)], [true, 'typing'],
                `${label}: the tapped control closes More, the keys back in the game`);
        }
        await page.close();
    }
}

// Every touch target of the page at least 44 px tall and wide, in portrait and landscape, in a game
// (More open, the offer to continue shown) and in a replay link's playback bar.
async function phoneTargets() {
    const small = (page, label) => page.evaluate(() => [...document.querySelectorAll('#controls button, #controls input, #controls label.touch, #controls a, #tap-hint')]
        .filter((e) => e.checkVisibility() && !(e.tagName === 'INPUT' && e.type === 'checkbox' && e.closest('label')))
        .map((e) => {
            const box = e.getBoundingClientRect();
            return {id: e.id || e.textContent.trim().slice(0, 12), width: Math.round(box.width * 10) / 10, height: Math.round(box.height * 10) / 10};
        }))
        .then((targets) => {
            const least = (key) => targets.reduce((a, b) => (b[key] < a[key] ? b : a));
            console.log(`${label}: touch targets: ${targets.length}, the narrowest ${JSON.stringify(least('width'))}, the lowest ${JSON.stringify(least('height'))}`);
            return targets.filter((t) => t.width < 44 || t.height < 44);
        });
    const desk = await openPage();
    await desk.keyboard.type('nor');
    await desk.keyboard.press('Enter');
    await untilSettled(desk);
    await desk.click('#share');
    await desk.waitForFunction(() => document.getElementById('share-link').value.includes('#replay='));
    const link = await desk.$eval('#share-link', (input) => input.value);
    await desk.close();
    for (const [width, height] of [[390, 844], [844, 390]]) {
        const label = `${width}x${height}`;
        const page = await openPage({viewport: phoneViewport(width, height)});
        await page.evaluate(() => {
            document.getElementById('continue-offer').hidden = false;
            document.getElementById('share-line').hidden = false;
        });
        await page.tap('#more');
        checkEqual(await small(page, `${label}, a game`), [], `${label}, a game: every touch target 44 px at least`);
        await page.goto(link);
        await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'replay' && !document.getElementById('playback').hidden);
        checkEqual(await small(page, `${label}, a replay link`), [], `${label}, a replay link: every touch target 44 px at least, the slider's too`);
        console.log(`${label}, a replay link: the slider ${JSON.stringify(await page.$eval('#pb-seek', (e) => [e.getBoundingClientRect().width, e.getBoundingClientRect().height]))}`);
        await page.close();
    }
}

// A link that plays the replay file at `file`, made by Share in a page of its own.
async function replayLink(file) {
    const page = await browser.newPage();
    await page.goto(server.url);
    await untilSettled(page);
    await (await page.$('#replay-file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'replay');
    await page.evaluate(() => document.getElementById('share').click());
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('#replay='));
    const link = await page.$eval('#share-link', (input) => input.value);
    await page.close();
    return link;
}

// The game's code held back from `page` (and from a service worker) until release() is called.
async function holdGameCode(page) {
    const held = [];
    let holding = true;
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (holding && /\/quellix(\.[0-9a-f]{12})?\.wasm$/.test(new URL(request.url()).pathname)) held.push(request);
        else request.continue();
    });
    return () => {
        holding = false;
        for (const request of held.splice(0)) request.continue();
    };
}

// The lines shown besides the game: the offer to go on with a game kept by a closed tab and a
// notice about keeping, "Loading…" while a replay link, a game gone on with and a slow first page
// load, the playback bar of a replay link (whose last page prints rows 2 to 23, the cursor on 24),
// the tap hint after a reload. On a phone in portrait and landscape and on a desktop: none covers
// any row of the grid (the printed ones and the cursor's named), each is in view, and the grid is
// where it is without them, before they go and after.
async function nothingOverText() {
    const sizes = [[390, 844, true], [844, 390, true], [1280, 800, false]];
    const link = await replayLink(path.join(gamesDir, 'shop.replay'));
    const measure = (page, ids) => page.evaluate((ids) => {
        const screen = document.getElementById('screen');
        const cursor = Number(screen.dataset.cursorRow) - 1;
        const rows = [...screen.children].map((row, i) => {
            const box = row.getBoundingClientRect();
            return {i, top: box.top, bottom: box.bottom, left: box.left, right: box.right, printed: row.textContent.trim() !== '', cursor: i === cursor};
        });
        const lines = ids.map((id) => document.getElementById(id)).filter((e) => e.checkVisibility()).map((e) => {
            const box = e.getBoundingClientRect();
            return {id: e.id, top: box.top, bottom: box.bottom, left: box.left, right: box.right};
        });
        return {rows, lines, view: [window.innerWidth, window.innerHeight]};
    }, ids);
    const over = ({rows, lines}) => lines.flatMap((line) => rows.filter((row) => line.top < row.bottom - 0.01 && line.bottom > row.top + 0.01
        && line.left < row.right - 0.01 && line.right > row.left + 0.01)
        .map((row) => `${line.id} over row ${row.i + 1}${row.printed ? ' (printed)' : ''}${row.cursor ? ' (the cursor\'s)' : ''}`));
    const grid = ({rows}) => rows.map((row) => [row.top, row.left, row.right]);
    const dismiss = async (page) => {
        await page.tap('#continue-dismiss').catch(() => page.click('#continue-dismiss'));
        await page.waitForFunction(() => document.getElementById('continue-offer').hidden);
    };
    const loaded = (page) => page.waitForFunction(() => !document.body.classList.contains('loading'), {timeout: 30000});
    const typeAGame = async (page) => {
        await page.keyboard.type('nor');
        await page.keyboard.press('Enter');
        await untilSettled(page);
    };
    // Each: the lines it shows (`touchOnly` for the tap hint), how they come (`show(open)` answers the
    // page showing them), and how they go (`gone(page, release)`). `open(url, {hold})` opens a page in
    // the size's context, its game's code held back with `hold`.
    const table = [
        {label: 'the offer of a game kept by a closed tab, in a new tab, and a notice', ids: ['continue-offer', 'keep-notice'],
            async show(open) {
                const {page: first} = await open(server.url);
                await typeAGame(first);
                await first.close();
                const {page} = await open(server.url);
                await page.waitForFunction(() => !document.getElementById('continue-offer').hidden);
                await page.evaluate(() => {
                    const notice = document.getElementById('keep-notice');
                    notice.textContent = 'This game is not kept: the browser has no room for it.';
                    notice.hidden = false;
                    window.dispatchEvent(new Event('resize')); // the row arranged again, as keep_lines.mjs does
                });
                return {page};
            },
            gone: dismiss},
        {label: '"Loading…" while a replay link loads', ids: ['notice'],
            async show(open) { return open(link, {hold: true}); },
            async gone(page, release) {
                release();
                await loaded(page);
                await page.waitForFunction(() => document.getElementById('screen').dataset.ended !== '', {timeout: 60000});
            }},
        {label: '"Loading…" while the tab\'s game goes on after a reload', ids: ['notice'],
            async show(open) {
                const {page} = await open(server.url);
                await typeAGame(page);
                const release = await holdGameCode(page);
                await page.reload({waitUntil: 'domcontentloaded'});
                return {page, release};
            },
            async gone(page, release) {
                release();
                await loaded(page);
                await untilSettled(page);
            }},
        {label: '"Loading…" on a new game\'s first page, late', ids: ['notice', 'tap-hint'],
            async show(open) {
                const shown = await open(server.url, {hold: true});
                await shown.page.waitForFunction(() => document.body.classList.contains('slow-load'), {timeout: 30000});
                return shown;
            },
            async gone(page, release) {
                release();
                await loaded(page);
                await untilSettled(page);
            }},
        {label: 'the playback bar of a replay link, at its end', ids: ['playback'],
            async show(open) {
                const shown = await open(link);
                await shown.page.waitForFunction(() => document.getElementById('screen').dataset.ended !== '', {timeout: 60000});
                return shown;
            }},
        {label: 'the tap hint after a reload', ids: ['tap-hint'], touchOnly: true,
            async show(open) {
                const {page} = await open(server.url);
                await typeAGame(page);
                await page.reload();
                await untilSettled(page);
                return {page};
            }},
    ];
    for (const [width, height, touch] of sizes) {
        const size = `${width}x${height}`;
        const viewport = touch ? phoneViewport(width, height) : {width, height};
        let where = null; // the grid as the first case showed it
        for (const {label, ids, touchOnly, show, gone} of table) {
            if (touchOnly && !touch) continue;
            const context = await browser.createBrowserContext();
            const open = async (url, {hold = false} = {}) => {
                const page = await context.newPage();
                errors = watchErrors(page);
                await page.setViewport(viewport);
                await freezeClock(page, clockOf(''));
                const release = hold ? await holdGameCode(page) : null;
                if (hold) {
                    await page.goto(url, {waitUntil: 'domcontentloaded'});
                    await page.waitForFunction(() => document.body.classList.contains('loading'));
                } else {
                    await page.goto(url);
                    await untilSettled(page);
                }
                return {page, release};
            };
            const {page, release} = await show(open);
            const shown = await measure(page, ids);
            const wanted = ids.filter((id) => id !== 'tap-hint' || touch);
            checkEqual(shown.lines.map((line) => line.id), wanted, `${size}, ${label}: shown`);
            console.log(`${size}, ${label}: grid rows ${shown.rows[0].top.toFixed(1)} to ${shown.rows[24].bottom.toFixed(1)}; ` +
                shown.lines.map((line) => `${line.id} ${line.top.toFixed(1)} to ${line.bottom.toFixed(1)}`).join(', '));
            checkEqual(over(shown), [], `${size}, ${label}: no row of the grid covered`);
            check(shown.lines.every((l) => l.top >= -0.01 && l.bottom <= shown.view[1] + 0.01 && l.left >= -0.01 && l.right <= shown.view[0] + 0.01),
                `${size}, ${label}: in view (${JSON.stringify(shown.lines)})`);
            where ??= grid(shown);
            checkEqual(grid(shown), where, `${size}, ${label}: the grid where it is without it`);
            if (gone) {
                await gone(page, release);
                checkEqual(grid(await measure(page, [])), where, `${size}, ${label}: its going moved nothing of the grid`);
            }
            await context.close();
        }
    }
}

// ---- The narrow views and the on-screen keyboard ----

// What the screen shows of itself: the view (columns, cell, rows shown), the row height in CSS px,
// the printed characters and the cursor outside what is seen (the stage's box, the frame's columns,
// the visual viewport), and the controls' boxes.
const seen = (page) => page.evaluate(() => {
    const root = document.documentElement, screen = document.getElementById('screen');
    const ratio = window.devicePixelRatio;
    const [width, height] = root.dataset.cell.split('x').map(Number);
    const frame = document.getElementById('frame').getBoundingClientRect(), stage = document.getElementById('stage').getBoundingClientRect();
    const view = window.visualViewport;
    const box = {left: Math.max(frame.left, 0), right: Math.min(frame.right, stage.right, view.width),
        top: Math.max(stage.top, 0), bottom: Math.min(stage.bottom, view.height)};
    const cursor = [Number(screen.dataset.cursorRow), Number(screen.dataset.cursorColumn)];
    const outside = [];
    const cellOut = (row, column) => {
        const top = screen.children[row - 1].getBoundingClientRect().top, left = frame.left + (column - 1) * width / ratio;
        return left < box.left - 0.01 || left + width / ratio > box.right + 0.01 || top < box.top - 0.01 || top + height / ratio > box.bottom + 0.01;
    };
    [...screen.children].forEach((row, r) => [...row.textContent].forEach((c, i) => {
        if (c !== ' ' && cellOut(r + 1, i + 1)) outside.push(`${c} at ${r + 1},${i + 1}`);
    }));
    const controls = [...document.querySelectorAll('#controls button, #controls label')].filter((e) => e.checkVisibility())
        .map((e) => {
            const b = e.getBoundingClientRect();
            return {id: e.id, left: b.left, top: b.top, width: b.width, height: b.height};
        });
    return {
        columns: Number(root.dataset.columns), rows: root.dataset.rows, rowHeight: height / ratio, outside, cursorOut: cellOut(...cursor),
        cursor, controls, bar: document.getElementById('bar').getBoundingClientRect().bottom, viewHeight: view.height,
        text: [...screen.children].map((row) => row.textContent),
    };
});
// The least view that holds the screen's printed characters and its cursor.
const leastView = ({text, cursor}) => {
    const needed = Math.max(cursor[1], ...text.map((row) => row.trimEnd().length));
    return [40, 48, 80].find((columns) => columns >= needed);
};
const typeText = async (page, text) => {
    await page.keyboard.type(text);
    await untilSettled(page);
};

// A phone in portrait: the pages that fit 40 columns (48 for the shop's price list) across the
// width, the map and an answer past them in all 80, the controls where they were, whole pixels and
// no seam in each view, the switch that keeps 80 columns.
async function narrowViews() {
    const touch = !firefox; // Firefox's BiDi has no mobile emulation: the size and the scale alone there
    const viewport = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: touch, hasTouch: touch};
    const page = await openPage({viewport, beforeLoad: (p) => p.evaluateOnNewDocument(() => {
        window.quellixShifts = [];
        if (typeof PerformanceObserver === 'function' && PerformanceObserver.supportedEntryTypes.includes('layout-shift')) {
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) {
                    window.quellixShifts.push(...entry.sources.map((source) => ({
                        value: entry.value, recent: entry.hadRecentInput,
                        row: source.node !== null && source.node.parentNode === document.getElementById('screen'),
                        node: source.node ? source.node.id || source.node.nodeName : '?',
                    })));
                }
            }).observe({type: 'layout-shift', buffered: true});
        }
    })});
    const welcome = await seen(page);
    checkEqual([welcome.columns, welcome.outside], [40, []], 'the welcome page in 40 columns, all of it in view');
    const controls = welcome.controls;
    const pages = [];
    const visit = async (label, keys, columns, least) => {
        if (keys) await typeText(page, keys);
        const shown = await seen(page);
        pages.push(`${label} ${shown.columns} columns, rows ${shown.rowHeight.toFixed(2)} px`);
        checkEqual(shown.columns, columns, `${label}: the view's columns`);
        checkEqual(shown.columns, leastView(shown), `${label}: the least view that holds the page`);
        check(shown.rowHeight >= least, `${label}: rows of ${least} px at least (${shown.rowHeight})`);
        checkEqual([shown.outside, shown.cursorOut], [[], false], `${label}: every printed character and the cursor in view`);
        checkEqual(shown.controls, controls, `${label}: the controls where they were`);
        return shown;
    };
    await visit('the status page', 'normal\n', 40, 16);
    await visit('the map', '0\n', 80, 0);
    // The map waits for a key, twice (it goes on over two pages).
    for (let i = 0; i < 4 && !(await readScreen(page)).rows.some((row) => row.startsWith('<0> MAP')); ++i) await typeText(page, 'x');
    await visit('the status page again', '', 40, 16);
    await visit('the shop', '7\n', 48, 14);
    await visit('the status page from the shop', '13\n', 40, 16);
    // An answer of 50 characters at the prompt: all 80 columns from where it passes column 48, and
    // kept while it is edited back; the next page in 40 again.
    const prompt = (await seen(page)).cursor;
    const answer = '1234567890'.repeat(5);
    await typeText(page, answer.slice(0, 37));
    checkEqual((await seen(page)).columns, 40, 'an answer up to column 39, the cursor on 40: 40 columns');
    await typeText(page, answer.slice(37, 38));
    checkEqual((await seen(page)).columns, 48, 'the cursor past column 40: 48 columns');
    await typeText(page, answer.slice(38));
    const typed = await visit('a typed answer of 50 characters', '', 80, 0);
    checkEqual(typed.text[prompt[0] - 1].trimEnd(), '? ' + answer, 'the answer typed');
    for (let i = 0; i < 20; ++i) await page.keyboard.press('Backspace');
    await untilSettled(page);
    checkEqual((await seen(page)).columns, 80, 'the answer edited back to 30 characters: still 80 columns');
    await visit('the page after the answer', '\n', 40, 16);
    await visit('a battle', '11\n', 40, 16);
    console.log(pages.join('\n'));
    // The rows move as the view changes (their layout is in device pixels of the new cell), never
    // the controls.
    const shifts = await page.evaluate(() => window.quellixShifts);
    if (!firefox) {
        console.log(`layout shifts as the view changed: ${shifts.length} of the screen's rows, ` +
            `${shifts.filter((shift) => shift.recent).length} of them just after a key; the largest ${Math.max(0, ...shifts.map((shift) => shift.value)).toFixed(3)}`);
        checkEqual(shifts.filter((shift) => !shift.row), [], 'no layout shift but the screen\'s rows\' as the view changed');
    }
    // 80 columns always: remembered across a reload.
    const narrowSwitch = async () => {
        if (await page.$eval('#narrow', (b) => b.closest('#more-panel') !== null)) await page.click('#more');
        await page.click('#narrow');
    };
    await page.keyboard.press('Enter');
    await untilSettled(page);
    await narrowSwitch();
    checkEqual([(await seen(page)).columns, await page.$eval('#narrow', (b) => b.getAttribute('aria-pressed'))], [80, 'false'], '80 columns always');
    await page.reload();
    await untilSettled(page);
    checkEqual((await seen(page)).columns, 80, '80 columns always, after a reload');
    await narrowSwitch();
    checkEqual([(await seen(page)).columns, await page.$eval('#narrow', (b) => b.getAttribute('aria-pressed'))], [40, 'true'], 'the 40-column view back');
    await page.close();
    // Whole device pixels and no seam in a run of █ typed at the first page's prompt, in 40
    // columns and in 80.
    const blocks = await openPage({viewport});
    for (const [label, count, columns] of [['30 █ in 40 columns', 30, 40], ['60 █ in 80 columns', 30, 80]]) {
        await paste(blocks, '█'.repeat(count));
        await untilSettled(blocks);
        const g = await geometry(blocks);
        const shown = await seen(blocks);
        checkEqual(shown.columns, columns, `${label}: the view`);
        check(g.frame.every(nearlyWhole) && g.rows.every((box) => box.every(nearlyWhole) && Math.round(box[2]) === 80 * g.cell.width),
            `${label}: whole-pixel cells, every row 80 cells (${g.frame})`);
        const row = shown.cursor[0], from = shown.text[row - 1].indexOf('█') + 1;
        const look = await measureLook(blocks, g, [{row, from, to: shown.cursor[1] - 1}], []);
        checkEqual(look.seams[0].off, 0, `${label}: pixels of another colour in the run of █ (first: ${look.seams[0].first})`);
    }
    await blocks.close();
    // Where 80 columns are readable, no narrow view and no switch for it.
    const wide = await openPage({viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: touch, hasTouch: touch}});
    checkEqual([(await seen(wide)).columns, await wide.$eval('#narrow', (b) => b.hidden)], [80, true], '844x390: 80 columns, no switch');
    await wide.close();
}

// The on-screen keyboard: what it leaves of the window (the page resized, or a visual viewport cut
// over it) shows the cursor's row and those above it in readable rows, the controls in reach; the
// whole screen once it closes.
async function keyboardViews() {
    const touch = !firefox;
    const cut = (page, height) => page.evaluate((h) => {
        if (h === null) delete window.visualViewport.height;
        else Object.defineProperty(window.visualViewport, 'height', {configurable: true, get: () => h});
        window.visualViewport.dispatchEvent(new Event('resize'));
    }, height);
    const inView = (label, shown, least) => {
        check(shown.rowHeight >= least, `${label}: rows of ${least} px at least (${shown.rowHeight})`);
        checkEqual(shown.cursorOut, false, `${label}: the cursor's row in view (rows ${shown.rows}, the cursor on ${shown.cursor})`);
        const [first, last] = shown.rows.split('-').map(Number);
        check(last === shown.cursor[0] || last === 25 || first === 1, `${label}: the rows shown end at the cursor's (${shown.rows})`);
        check(shown.controls.length >= 3 && shown.bar <= shown.viewHeight + 0.01, `${label}: the controls in reach (bottom ${shown.bar} of ${shown.viewHeight})`);
    };
    for (const [label, width, height, keyboard, least] of [
        ['390x844, a keyboard leaving 450', 390, 844, 450, 12],
        ['390x450', 390, 450, null, 12],
        ['844x390, a keyboard leaving 200', 844, 390, 200, 10],
        ['844x200', 844, 200, null, 10],
    ]) {
        const page = await openPage({viewport: {width, height, deviceScaleFactor: 3, isMobile: touch, hasTouch: touch}});
        if (keyboard) await cut(page, keyboard);
        await typeText(page, 'normal\n');
        const status = await seen(page);
        console.log(`${label}: the status page in ${status.columns} columns, rows ${status.rows} of ${status.rowHeight.toFixed(2)} px`);
        inView(`${label}, the status page`, status, least);
        const [first] = status.rows.split('-').map(Number);
        checkEqual(status.outside.filter((c) => {
            const [row, column] = c.split(' at ')[1].split(',').map(Number);
            return row >= first && row <= status.cursor[0] && column <= status.columns;
        }), [], `${label}: the rows shown up to the cursor's in view`);
        inView(`${label}, the shop`, await (async () => { await typeText(page, '7\n'); return seen(page); })(), least);
        inView(`${label}, the status page again`, await (async () => { await typeText(page, '13\n'); return seen(page); })(), least);
        if (keyboard) {
            await cut(page, null);
            const whole = await seen(page);
            checkEqual([whole.rows, whole.outside], ['1-25', []], `${label}: the keyboard closed, the whole screen again`);
        }
        await page.close();
    }
}

const cases = {
    // Blocks, shades and box lines at three window sizes: cells of whole device pixels, no seam in a
    // run of full blocks, the glyphs the font's own; the 4:3 switch; the cursor while the page has
    // no focus and after the end.
    async look() {
        const sizes = [
            {label: '1280x800', viewport: {width: 1280, height: 800}},
            {label: '390x844 at 3', viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: !firefox, hasTouch: !firefox}},
            {label: '2560x1440', viewport: {width: 2560, height: 1440}},
        ];
        // "? " and then: 230 full blocks (the rest of row 9, all of row 10 and 72 cells of row 11), then
        // shades and box lines (from row 11, column 73), as many as the line takes.
        const answer = '█'.repeat(230) + '▓▒░═║╬'.repeat(5);
        for (const {label, viewport} of sizes) {
            const page = await openPage({viewport});
            await paste(page, answer);
            await page.waitForFunction(() => document.getElementById('screen').children[11].textContent.includes('▒'), {timeout: 30000})
                .catch(() => {});
            await untilSettled(page);
            const screen = await readScreen(page);
            checkEqual(screen.rows[8], '? ' + '█'.repeat(78), `${label}: the blocks typed on row 9`);
            const g = await geometry(page);
            console.log(`${label}: cell ${g.cell.width}x${g.cell.height} device pixels, ratio ${g.ratio}, frame ${g.frame.join(',')}`);
            check(g.frame.every(nearlyWhole), `${label}: the frame on whole device pixels (${g.frame})`);
            checkEqual([Math.round(g.frame[2]), Math.round(g.frame[3])], [80 * g.cell.width, 25 * g.cell.height], `${label}: the frame is 80x25 cells`);
            check(g.rows.every((row, index) => row.every(nearlyWhole) && Math.round(row[2]) === 80 * g.cell.width &&
                Math.round(row[1] - g.frame[1]) === index * g.cell.height), `${label}: every row a whole-pixel box of 80 cells`);
            check(Math.abs(g.cell.height - g.cell.width * 16 / 9) <= 0.5, `${label}: the cell as near 9:16 as whole pixels allow (${g.cell.width}x${g.cell.height})`);
            check(g.frame[2] <= g.viewport[0] * g.ratio && g.frame[1] + g.frame[3] <= g.viewport[1] * g.ratio, `${label}: the screen fits the window`);
            const look = await measureLook(page, g, [{row: 9, from: 3, to: 80}, {row: 10, from: 1, to: 80}, {row: 11, from: 1, to: 72}],
                [{row: 1, column: 3, glyph: 'W'}, {row: 1, column: 14, glyph: 'Q'}, {row: 11, column: 73, glyph: '▓'},
                 {row: 11, column: 76, glyph: '═'}, {row: 11, column: 78, glyph: '╬'}]);
            for (const seam of look.seams) {
                checkEqual(seam.off, 0, `${label}: pixels of another colour in the run of █ on row ${seam.row} (first: ${seam.first})`);
            }
            for (const glyph of look.glyphs) {
                check(glyph.differ <= 3 && glyph.inked > 0, `${label}: ${glyph.glyph} as the font draws it (${glyph.differ} of 144 pixels differ)\n` +
                    glyph.shown.map((row, y) => `      ${row}   ${glyph.expected[y]}`).join('\n'));
            }
            await page.close();
        }
        // The 4:3 switch: the whole screen in a 4:3 monitor's shape, still whole pixels, remembered.
        const page = await openPage();
        // At 1280 the switch is in the More panel (the key to the controls keeps its place in the row).
        if (await page.$eval('#shape', (b) => b.closest('#more-panel') !== null)) await page.click('#more');
        await page.click('#shape');
        const vga = await geometry(page);
        checkEqual(await page.$eval('#shape', (b) => b.getAttribute('aria-pressed')), 'true', 'the 4:3 switch is on');
        check(Math.abs(vga.cell.width / vga.cell.height - 5 / 12) <= 0.5 / vga.cell.height && vga.frame.every(nearlyWhole),
            `4:3: cells ${vga.cell.width}x${vga.cell.height}, about 0.42 as wide as tall, whole pixels`);
        check(Math.abs(vga.frame[2] / vga.frame[3] - 4 / 3) < 0.05, `4:3: the screen ${vga.frame[2]}x${vga.frame[3]} is 4:3`);
        const blocks = await (async () => {
            await paste(page, '█'.repeat(78));
            await page.waitForFunction(() => document.getElementById('screen').children[8].textContent.endsWith('██'), {timeout: 30000})
                .catch(() => {});
            await untilSettled(page);
            return measureLook(page, vga, [{row: 9, from: 3, to: 80}], []);
        })();
        checkEqual(blocks.seams[0].off, 0, '4:3: no seam in a run of █');
        await page.reload();
        await untilSettled(page);
        checkEqual((await geometry(page)).cell, vga.cell, '4:3: remembered across a reload');
        if (await page.$eval('#shape', (b) => b.closest('#more-panel') !== null)) await page.click('#more');
        await page.click('#shape');
        check(Math.abs((await geometry(page)).cell.height - (await geometry(page)).cell.width * 16 / 9) <= 0.5, '4:3 switched off: 9:16 again');
        // The cursor: steady while the page has no focus, blinking again with it, gone after the end.
        const animation = () => page.$eval('#cursor', (c) => [getComputedStyle(c).animationName, getComputedStyle(c).visibility]);
        checkEqual(await animation(), ['blink', 'visible'], 'the cursor blinks');
        await page.evaluate(() => window.dispatchEvent(new Event('blur')));
        checkEqual(await animation(), ['none', 'visible'], 'the cursor stops blinking without the focus');
        await page.evaluate(() => window.dispatchEvent(new Event('focus')));
        checkEqual(await animation(), ['blink', 'visible'], 'the cursor blinks again with the focus');
        await page.keyboard.press('Escape');
        await page.keyboard.type('quit\n');
        await untilSettled(page);
        checkEqual((await readScreen(page)).ended, '0', 'the game has ended');
        checkEqual((await animation())[1], 'hidden', 'the cursor is gone after the end');
        await page.close();
    },

    // A phone in portrait and landscape, and with an on-screen keyboard open: the whole grid visible
    // (or, where its rows would be too small, the rows up to the cursor's), the width (or the height)
    // used, one row of controls of 44 px; a tap, then typed text.
    async phone() {
        const touch = !firefox; // Firefox's BiDi has no mobile emulation: the sizes alone there
        const controls = (page) => page.evaluate(() => [...document.querySelectorAll('#bar button, #bar label')]
            .filter((element) => element.offsetParent !== null)
            .map((element) => {
                const box = element.getBoundingClientRect();
                return {id: element.id, top: box.top, bottom: box.bottom, width: box.width, height: box.height};
            }));
        const layouts = [
            {label: 'portrait 390x844', viewport: {width: 390, height: 844}, portrait: true},
            {label: 'landscape 844x390', viewport: {width: 844, height: 390}, portrait: false},
            // Chrome on Android with interactive-widget=resizes-content: the keyboard shrinks the page.
            {label: 'portrait, keyboard open (390x508)', viewport: {width: 390, height: 508}, portrait: true},
            {label: 'landscape, keyboard open (844x210)', viewport: {width: 844, height: 210}, portrait: false},
        ];
        for (const {label, viewport, portrait} of layouts) {
            const page = await openPage({viewport: {...viewport, deviceScaleFactor: 3, isMobile: touch, hasTouch: touch}});
            const g = await geometry(page);
            const [width, height] = g.viewport;
            console.log(`${label}: cell ${g.cell.width}x${g.cell.height} device pixels, text ${(g.cell.height / 3).toFixed(2)} px, ` +
                `grid ${g.css.width.toFixed(1)}x${g.css.height.toFixed(1)}`);
            // The whole grid, or where the rows would be too small to read (landscape with the
            // keyboard open), a window of rows of 10 px ending at the cursor's.
            const whole = g.shown.first === 1 && g.shown.last === 25;
            if (whole) {
                check(g.css.left >= 0 && g.css.top >= 0 && g.css.right <= width + 0.01 && g.css.bottom <= height + 0.01,
                    `${label}: the whole grid visible (${JSON.stringify(g.css)} in ${width}x${height})`);
            } else {
                const [cursorRow] = (await readScreen(page)).cursor;
                check(g.css.left >= 0 && g.css.right <= width + 0.01 && g.shown.top >= -0.01 && g.shown.bottom <= height + 0.01 &&
                    g.cell.height / g.ratio >= 10 && cursorRow >= g.shown.first && cursorRow <= g.shown.last,
                `${label}: the rows ${g.shown.first}-${g.shown.last} visible, 10 px at least, the cursor's (${cursorRow}) among them (${JSON.stringify(g.shown)} in ${width}x${height})`);
            }
            const row = await controls(page);
            check(row.length >= 3 && row.every((c) => c.height >= 44 && c.width >= 44), `${label}: controls of 44 px at least (${JSON.stringify(row)})`);
            check(row.every((c) => Math.abs(c.top - row[0].top) < 1 && c.bottom <= height + 0.01 && c.top >= (whole ? g.css.bottom : g.shown.bottom) - 0.01),
                `${label}: one row of controls below the grid, on the screen`);
            if (portrait) {
                check(g.css.width >= width * 0.92, `${label}: the grid takes the width (${g.css.width} of ${width})`);
            } else {
                check(g.css.height >= (height - 52) * 0.92 || g.css.width >= width * 0.92,
                    `${label}: the grid takes the height but for one row of controls (${g.css.height} of ${height})`);
            }
            await page.close();
        }
        // The visual viewport cut by a keyboard that overlays the page (iOS): the grid shrinks to stay above it.
        const page = await openPage({viewport: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: touch, hasTouch: touch}});
        await page.evaluate(() => {
            Object.defineProperty(window.visualViewport, 'height', {configurable: true, get: () => 180});
            window.visualViewport.dispatchEvent(new Event('resize'));
        });
        // The rows would be under 10 px: a window of them, ending at the cursor's, above the keyboard.
        const cut = await geometry(page);
        check(cut.shown.bottom <= 180 - 52 + 0.01 && cut.shown.top >= -0.01 && cut.cell.height / cut.ratio >= 10,
            `a keyboard over the page: the rows shown above it (${JSON.stringify(cut.shown)} of 180 visible)`);
        await page.evaluate(() => {
            delete window.visualViewport.height;
            window.visualViewport.dispatchEvent(new Event('resize'));
        });
        const grown = await geometry(page);
        check(grown.css.bottom > 180 && grown.shown.first === 1 && grown.shown.last === 25, 'the keyboard gone: the whole grid again');
        // Pinch-zoom and pan stay the browser's: the viewport allows zooming, nothing stops touch gestures.
        const gestures = await page.evaluate(() => ({
            viewport: document.querySelector('meta[name="viewport"]').content,
            touch: ['html', 'body', '#stage', '#screen'].map((s) => getComputedStyle(document.querySelector(s)).touchAction),
        }));
        check(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(gestures.viewport), `zooming allowed (${gestures.viewport})`);
        checkEqual(gestures.touch, ['auto', 'auto', 'auto', 'auto'], 'touch gestures left to the browser');
        await page.close();
        if (!touch) return;
        // "Tap the screen to type" until the first tap; then the on-screen keyboard's text reaches the game.
        const phone = await openPage({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}});
        await phone.evaluate(() => document.activeElement.blur());
        check(await phone.$eval('#tap-hint', (e) => !e.hidden && e.textContent === 'Tap the screen to type'), 'the hint to tap shows');
        const labels = await phone.evaluate(() => ['legend-key', 'break-key', 'mute'].map((id) => document.getElementById(id).innerText.trim()));
        checkEqual(labels, ['Legend', 'Break', 'Sound on'], 'the controls named for touch, no keys shown');
        await phone.tap('#screen');
        check(await phone.$eval('#tap-hint', (e) => e.hidden), 'the hint gone after the tap');
        checkEqual(await phone.evaluate(() => document.activeElement.id), 'typing', 'the tap puts the keys in the game');
        for (const c of 'hard') await phone.keyboard.sendCharacter(c);
        await untilSettled(phone);
        checkEqual((await readScreen(phone)).rows[8].trimEnd(), '? hard', 'text typed after the tap reaches the game');
        await phone.close();
        await phoneHint();
        await phoneMore();
        await phoneTargets();
        await nothingOverText();
    },

    // The narrow views on a phone, and the rows an on-screen keyboard leaves.
    async narrow() {
        await narrowViews();
        await keyboardViews();
    },

    // Keyboard only: Shift+F12 to the controls, Tab and Shift+Tab through them, each worked by its
    // own Space or Enter (never the game's), Esc back to the game; Tab as usual after the end.
    async keyboard() {
        // Wide enough for every control in the row (the 4:3 switch goes into More at 1280).
        const page = await openPage({viewport: {width: 1600, height: 900}});
        const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
        const rows = async () => (await readScreen(page)).rows;
        await page.keyboard.type('nor');
        await untilSettled(page);
        const typed = await rows();
        await page.keyboard.down('Shift');
        await page.keyboard.press('F12');
        await page.keyboard.up('Shift');
        checkEqual(await focused(), 'legend-key', 'Shift+F12: the focus on the first control');
        checkEqual(await rows(), typed, 'Shift+F12 reaches nothing of the game');
        // Enter and Space work the focused control: the legend on, then off; the line stays as typed.
        await page.keyboard.press('Enter');
        await page.waitForFunction(() => document.getElementById('screen').children[24].textContent.startsWith('1 '));
        checkEqual((await rows())[8].trimEnd(), '? nor', 'Enter on Legend: not the game\'s Enter');
        await page.keyboard.press(' ');
        await page.waitForFunction(() => document.getElementById('screen').children[24].textContent.trim() === '');
        checkEqual(await rows(), typed, 'Space on Legend: the legend off again, no blank typed');
        checkEqual(await focused(), 'legend-key', 'the focus stays on a control worked by keys');
        // Tab through the row: each control in turn, each worked by its keys.
        const order = [];
        for (let i = 0; i < 9; ++i) {
            await page.keyboard.press('Tab');
            order.push(await focused());
        }
        checkEqual(order, ['break-key', 'mute', 'restart', 'share', 'save-replay', 'open-replay', 'announce', 'shape', 'more'],
            'Tab goes through the controls');
        await page.focus('#mute');
        await page.keyboard.press(' ');
        checkEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true', 'Space on Sound mutes');
        await page.keyboard.press('Enter');
        checkEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'false', 'Enter on Sound unmutes');
        await page.focus('#announce');
        await page.keyboard.press(' ');
        checkEqual(await page.$eval('#announce', (c) => c.checked), false, 'Space on the announce switch turns it off');
        checkEqual(await focused(), 'announce', 'the switch keeps the focus');
        await page.keyboard.press(' ');
        await page.focus('#shape');
        await page.keyboard.press('Enter');
        checkEqual(await page.evaluate(() => document.documentElement.dataset.shape), 'vga', 'Enter on 4:3 screen');
        await page.keyboard.press(' ');
        checkEqual(await page.evaluate(() => document.documentElement.dataset.shape), 'square', 'Space on 4:3 screen');
        await page.focus('#more');
        await page.keyboard.press('Enter');
        checkEqual(await page.$eval('#more', (b) => b.getAttribute('aria-expanded')), 'true', 'Enter on More opens its panel');
        await page.keyboard.press('Tab');
        check(await page.evaluate(() => document.getElementById('more-panel').contains(document.activeElement)), 'Tab goes into the panel');
        await page.keyboard.press('Escape');
        checkEqual([await focused(), await page.$eval('#more', (b) => b.getAttribute('aria-expanded'))], ['more', 'false'],
            'Esc closes the panel, the focus back on More');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        checkEqual(await focused(), 'shape', 'Shift+Tab goes back a control');
        checkEqual(await rows(), typed, 'nothing of all that reached the game');
        // Esc: back to the game, which takes the keys again.
        await page.keyboard.press('Escape');
        checkEqual(await focused(), 'typing', 'Esc from the controls: back to the game');
        await page.keyboard.type('mal');
        await untilSettled(page);
        checkEqual((await rows())[8].trimEnd(), '? normal', 'the game takes the keys again, the line as it was');
        // Shift+Tab from the first control onto the screen is the game too; so is a click on it.
        await page.focus('#legend-key');
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        checkEqual(await focused(), 'typing', 'Shift+Tab from the first control: the game');
        await page.focus('#mute');
        await page.click('#screen');
        checkEqual(await focused(), 'typing', 'a click on the screen: the game');
        // While the game runs Tab is its key; once it has ended, Tab moves the focus.
        await page.keyboard.press('Tab');
        checkEqual(await focused(), 'typing', 'Tab is the game\'s while it runs');
        await page.keyboard.press('Escape');
        await page.keyboard.type('quit\n');
        await untilSettled(page);
        checkEqual(await focused(), 'new-game', 'the end: the focus on New game');
        await page.keyboard.press('Tab');
        check(!['new-game', 'typing'].includes(await focused()), `Tab after the end moves on (${await focused()})`);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        checkEqual(await focused(), 'new-game', 'Shift+Tab after the end moves back');
        await page.keyboard.press('Enter');
        await untilSettled(page);
        checkEqual((await readScreen(page)).ended, '', 'Enter on New game starts one');
        checkEqual((await rows())[8].trimEnd(), '?', 'the Enter that worked New game did not reach the new game');
        await page.close();
    },

    // Copying while a game runs, as on a terminal's page: a drag over the status page's first text
    // row selects it; Ctrl+C copies it (what the copy puts on the clipboard, and in Chromium the
    // clipboard itself, permissions granted) and breaks nothing; a key after the drag reaches the
    // game; a click without a drag gives the keys back to the input; in Chromium, the browser's own
    // paste there reaches the game uncancelled; Ctrl+C without a selection is the break.
    async copy() {
        const page = await openPage();
        if (!firefox) await page.browserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
        await page.keyboard.type('normal\n');
        await untilSettled(page);
        const shown = (await readScreen(page)).rows;
        const first = shown.findIndex((row) => row.trim() !== '');
        const box = await page.evaluate((index) => {
            const rect = document.getElementById('screen').children[index].getBoundingClientRect();
            return {left: rect.left, right: rect.right, y: rect.top + rect.height / 2, cell: rect.width / 80};
        }, first);
        // From the first cell to the middle of the row's blanks: the row's text and some blanks.
        await page.mouse.move(box.left + box.cell / 4, box.y);
        await page.mouse.down();
        await page.mouse.move(box.left + box.cell * 40.5, box.y, {steps: 8});
        await page.mouse.up();
        const selected = await page.evaluate(() => window.getSelection().toString());
        check(selected.startsWith(shown[first].trimEnd()), `the drag selected the row: ${JSON.stringify(selected)}`);
        await page.evaluate(() => {
            window.quellixCopied = null;
            document.addEventListener('copy', (event) => { window.quellixCopied = event.clipboardData.getData('text/plain'); });
        });
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC', {commands: ['Copy']});
        await page.keyboard.up('Control');
        await page.waitForFunction(() => window.quellixCopied !== null, {timeout: 5000});
        checkEqual(await page.evaluate(() => window.quellixCopied), shown[first].trimEnd(), 'Ctrl+C copies the row, its blanks dropped');
        if (!firefox) checkEqual(await page.evaluate(() => navigator.clipboard.readText()), shown[first].trimEnd(), 'the clipboard holds it');
        await untilSettled(page);
        checkEqual((await readScreen(page)).rows, shown, 'Ctrl+C with a selection: no break, nothing typed');
        // A key after the drag: the game's.
        await page.keyboard.press('Digit9');
        await untilSettled(page);
        const prompt = shown.findLastIndex((row) => row.startsWith('?'));
        checkEqual((await readScreen(page)).rows[prompt].trimEnd(), '? 9', 'a key after the drag reaches the game');
        await page.keyboard.press('Backspace');
        await untilSettled(page);
        // A click that selects nothing: the keys to the input.
        await page.mouse.click(box.left + box.cell * 60, box.y);
        checkEqual(await page.evaluate(() => [document.activeElement.id, window.getSelection().isCollapsed]), ['typing', true],
                   'a click: the keys in the input, no selection');
        if (!firefox) {
            // The browser's own paste into the input (its Paste command, on a chord the game leaves
            // to the browser, as the context menu's Paste is): not cancelled, its text the game's,
            // the input emptied again. (Ctrl+V is the game's key.)
            await page.evaluate(() => {
                window.quellixPasteCancelled = null;
                window.addEventListener('paste', (event) => { window.quellixPasteCancelled = event.defaultPrevented; });
                return navigator.clipboard.writeText('42');
            });
            await page.keyboard.down('Meta');
            await page.keyboard.press('KeyV', {commands: ['Paste']});
            await page.keyboard.up('Meta');
            await page.waitForFunction(() => window.quellixPasteCancelled !== null, {timeout: 5000});
            await untilSettled(page);
            checkEqual(await page.evaluate(() => [window.quellixPasteCancelled, document.getElementById('typing').value]), [false, ' '],
                       'a paste: not cancelled, the input emptied');
            checkEqual((await readScreen(page)).rows[prompt].trimEnd(), '? 42', 'a paste: its text reaches the game');
            await page.keyboard.press('Backspace');
            await page.keyboard.press('Backspace');
            await untilSettled(page);
        }
        // Ctrl+C without a selection: the break.
        await page.keyboard.down('Control');
        await page.keyboard.press('KeyC');
        await page.keyboard.up('Control');
        await page.waitForFunction(() => document.getElementById('screen').textContent.includes('*Break*'), {timeout: 5000})
            .catch(() => {});
        check((await readScreen(page)).rows.some((row) => row.includes('*Break*')), 'Ctrl+C without a selection: the break');
        await page.close();
    },

    // axe-core on the welcome, status, battle, end and replay pages: no violation (label-in-name
    // included, which axe counts as experimental).
    async axe() {
        const audit = async (page, label) => {
            await page.addScriptTag({path: axePath});
            const result = await page.evaluate(() => window.axe.run(document, {rules: {'label-content-name-mismatch': {enabled: true}}})
                .then((r) => r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)));
            checkEqual(result, [], `${label}: axe-core violations`);
        };
        // A battle, from the battle script, which plays on to the game's end.
        const battle = fs.readFileSync(path.join(scriptsDir, 'battle_items.keys'), 'utf8');
        const page = await openPage({clock: clockOf(battle)});
        await audit(page, 'the welcome page');
        let lines = 0;
        for (const line of battle.split('\n').map((text) => text.trim())) {
            for (const key of keysOfScriptLine(line)) {
                await sendKey(page, key);
                await untilSettled(page);
            }
            if (keysOfScriptLine(line).length) ++lines;
            if (lines === 2) await audit(page, 'the status page');
            if (lines === 4) {
                check((await readScreen(page)).rows.join('\n').includes('<A>ttack'), 'a battle is shown');
                await audit(page, 'a battle');
            }
        }
        check((await readScreen(page)).ended !== '', 'the game ended');
        await audit(page, 'the end');
        await page.click('#more');
        await audit(page, 'the More panel open');
        await page.keyboard.press('Escape');
        const input = await page.$('#replay-file');
        await input.uploadFile(path.join(gamesDir, 'victory.replay'));
        await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'replay');
        await audit(page, 'a replay');
        const phone = await openPage({viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}});
        await audit(phone, 'a phone');
        await phone.close();
        await page.close();
    },

    // Loading: the first page with its cursor at once, and "Loading…" with the bytes so far in the
    // place of the row of controls once the module is late, until it is ready; the first frame at
    // its final size (no layout shift); a missing or broken .wasm: a plain message and Reload, no error.
    async loading() {
        const slowly = async (page, respond) => {
            await page.setRequestInterception(true);
            page.quellixIntercepting = true;
            page.on('request', (request) => {
                if (request.isInterceptResolutionHandled() || !page.quellixIntercepting) return;
                if (/\/quellix(\.[0-9a-f]{12})?\.wasm$/.test(new URL(request.url()).pathname)) respond(request);
                else request.continue();
            });
        };
        // A wasm that comes late: the notice until it is there.
        let release = null;
        const held = new Promise((resolve) => { release = resolve; });
        const page = await openPage({settle: false, fresh: true, beforeLoad: (p) => slowly(p, (request) => held.then(() => request.continue()))});
        await page.waitForFunction(() => document.getElementById('notice') && document.body.classList.contains('loading'));
        const noticeNow = () => page.evaluate(() => {
            const notice = document.getElementById('notice').getBoundingClientRect();
            const frame = document.getElementById('frame').getBoundingClientRect();
            return {
                text: document.getElementById('notice-text').textContent, shown: getComputedStyle(document.getElementById('notice')).display,
                cursor: getComputedStyle(document.getElementById('cursor')).visibility,
                below: notice.top >= frame.bottom - 0.01,
            };
        });
        checkEqual((await noticeNow()).cursor, 'visible', 'the first page\'s cursor while the module loads');
        await page.waitForFunction(() => document.body.classList.contains('slow-load'), {timeout: 30000});
        checkEqual(await noticeNow(), {text: 'Loading…', shown: 'flex', cursor: 'visible', below: true},
            'Loading… below the screen, in the row\'s place, once the module is late, the cursor on the first page');
        release();
        await untilSettled(page);
        checkEqual(await page.evaluate(() => [getComputedStyle(document.getElementById('notice')).display, document.getElementById('screen').dataset.load]),
            ['none', 'ready'], 'the notice gone once the game runs');
        check(/^\d+ KB$/.test(await page.$eval('#loaded-bytes', (e) => e.textContent)), 'the bytes loaded were shown');
        await page.close();
        // The first frame at its final size: no layout shift, the frame as the first paint had it.
        const first = await openPage({fresh: true, beforeLoad: (p) => p.evaluateOnNewDocument(() => {
            window.quellixShifts = [];
            window.quellixShiftSources = [];
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) {
                    window.quellixShifts.push(entry.value);
                    window.quellixShiftSources.push(...entry.sources.map((source) => {
                        const node = source.node;
                        return `${node ? node.id || node.nodeName : '?'} ${JSON.stringify(source.previousRect)} -> ${JSON.stringify(source.currentRect)}`;
                    }));
                }
            })
                .observe({type: 'layout-shift', buffered: true});
            document.addEventListener('DOMContentLoaded', () => {
                window.quellixFirstFrame = JSON.stringify(document.getElementById('frame').getBoundingClientRect());
            });
        })});
        await first.keyboard.type('normal\n');
        await untilSettled(first);
        await first.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const shift = await first.evaluate(() => ({
            total: window.quellixShifts.reduce((sum, value) => sum + value, 0),
            same: window.quellixFirstFrame === JSON.stringify(document.getElementById('frame').getBoundingClientRect()),
        }));
        console.log(`layout shift of the first load: ${shift.total}`);
        if (shift.total) console.log(await first.evaluate(() => window.quellixShiftSources.join('\n')));
        checkEqual(shift, {total: 0, same: true}, 'no layout shift; the frame where the first paint put it');
        checkEqual(errors, [], 'errors in the page\'s console');
        await first.close();
        // Missing, then broken: the message and Reload, never New game, and no error but the missing file's.
        for (const [label, respond] of [
            ['a missing .wasm', (request) => request.respond({status: 404, contentType: 'text/plain', body: 'not found'})],
            ['a broken .wasm', (request) => request.respond({status: 200, contentType: 'application/wasm', body: 'not WebAssembly'})],
        ]) {
            const failed = await openPage({settle: false, fresh: true, beforeLoad: (p) => slowly(p, respond)});
            await failed.waitForFunction(() => document.getElementById('screen').dataset.load === 'failed', {timeout: 30000});
            await new Promise((resolve) => setTimeout(resolve, 300)); // a late rejection would show by now
            const shown = await failed.evaluate(() => ({
                text: document.getElementById('notice-text').textContent,
                reload: !document.getElementById('reload').hidden && document.activeElement.id,
                newGame: document.getElementById('game-over').hidden,
                internal: document.body.textContent.includes('internal error'),
            }));
            check(/could not be loaded/.test(shown.text) && /reload/i.test(shown.text), `${label}: the message says so (${shown.text})`);
            checkEqual([shown.reload, shown.newGame, shown.internal], ['reload', true, false], `${label}: Reload (focused), no New game, no internal error`);
            checkEqual(errors.filter((error) => !/Failed to load resource/.test(error)), [], `${label}: no error in the console`);
            failed.quellixIntercepting = false;
            await failed.setRequestInterception(false);
            await failed.click('#reload');
            await untilSettled(failed);
            checkEqual(await failed.evaluate(() => document.getElementById('screen').dataset.load), 'ready', `${label}: Reload loads the game`);
            await failed.close();
        }
        errors = [];
    },
};

await runCase(cases, caseName, {
    errors: () => errors, label: `${caseName} (${browserName})`,
    async close() {
        await browser.close();
        await server.stop().catch(() => {});
    },
});
