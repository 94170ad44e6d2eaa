// The browser page in headless Chromium, against the built site on a local server.
//
//   node page_test.mjs CASE SITE_DIR RUNNER SCRIPTS_DIR
//
// Scripted games are key scripts (tests/support/key_script.hpp) played twice: by the native headless
// runner (RUNNER), the reference, and in the page as browser key presses with the page's Date frozen
// at the script's clock; after every key the page's 25 rows and cursor must equal the runner's.
// Every case fails on any error in the page's console. Exit 77: the tools are missing (skipped).
import fs from 'node:fs';
import path from 'node:path';
import {
    check, checkEqual, checkScreen, clockOf, CP437_GLYPHS, freezeClock, keysOfScriptLine, launch, pressChord,
    readScreen, requireTools, runCase, runnerFrames, sendKey, serve, untilSettled, watchErrors,
} from './page_rig.mjs';

const [caseName, siteDir, runner, scriptsDir] = process.argv.slice(2);
requireTools(siteDir, [runner]);

const server = await serve(siteDir);
const browser = await launch();
let errors = [];

async function openPage({clock = clockOf(''), viewport = {width: 1024, height: 720}, device = null, beforeLoad = null} = {}) {
    const page = await browser.newPage();
    errors = watchErrors(page);
    if (device) await page.emulate(device);
    else await page.setViewport(viewport);
    await freezeClock(page, clock);
    if (beforeLoad) await beforeLoad(page);
    await page.goto(server.url);
    await untilSettled(page);
    return page;
}

// Plays a key script in the page and checks every frame against the runner's.
async function playScript(label, script, {page = null, send = sendKey} = {}) {
    const reference = runnerFrames(runner, script);
    page = page || await openPage({clock: clockOf(script)});
    let keys = 0;
    if (!checkScreen(await readScreen(page), reference.frames[0], `${label}, at the start`)) return page;
    let browserKey = null; // a "# browser: CHORD" line: the browser key for the next key
    for (const line of script.split('\n').map((text) => text.trim())) {
        if (line.startsWith('# browser: ')) {
            browserKey = {chord: line.slice('# browser: '.length)};
            continue;
        }
        const lineKeys = browserKey ? [browserKey] : keysOfScriptLine(line);
        if (lineKeys.length) browserKey = null;
        for (const key of lineKeys) {
            await send(page, key);
            await untilSettled(page);
            ++keys;
            const frame = reference.frames[keys];
            if (!check(frame, `${label}: the runner has no frame after key ${keys} (${line})`)) return page;
            if (!checkScreen(await readScreen(page), frame, `${label}, after key ${keys} (${line})`)) return page;
        }
    }
    const screen = await readScreen(page);
    checkEqual(screen.ended, reference.exit ?? '', `${label}: data-ended at the end`);
    return page;
}

const script = (name) => fs.readFileSync(path.join(scriptsDir, name), 'utf8');

const cases = {
    // The welcome page row by row, as the runner shows it before the first key; the page as a
    // player gets it: title, language, colours, the cells' proportions, keys without a click.
    async welcome() {
        const fetched = [];
        const page = await openPage({beforeLoad: (p) => p.on('request', (request) => fetched.push(new URL(request.url()).pathname))});
        const screen = await readScreen(page);
        checkScreen(screen, runnerFrames(runner, '').frames[0], 'welcome page');
        checkEqual(screen.waiting, 'true', 'data-waiting while the welcome page asks');
        checkEqual(screen.bells, 0, 'data-bells at the start');
        checkEqual(screen.ended, '', 'data-ended while the game runs');
        for (const [row, text] of screen.rows.entries()) checkEqual([...text].length, 80, `row ${row + 1} has 80 characters`);
        const look = await page.evaluate(() => {
            const screen = document.getElementById('screen');
            const style = getComputedStyle(screen);
            const row = screen.children[0].getBoundingClientRect();
            const frame = document.getElementById('frame').getBoundingClientRect();
            return {
                title: document.title, lang: document.documentElement.lang, color: style.color,
                background: getComputedStyle(document.body).backgroundColor, rowWidth: row.width, rowHeight: row.height,
                centre: [frame.left + frame.width / 2, frame.top + frame.height / 2],
                stage: (() => {
                    const stage = document.getElementById('stage');
                    const box = stage.getBoundingClientRect();
                    const pad = getComputedStyle(stage);
                    const [left, right, top, bottom] = [pad.paddingLeft, pad.paddingRight, pad.paddingTop, pad.paddingBottom].map(parseFloat);
                    return [box.left + left + (box.width - left - right) / 2, box.top + top + (box.height - top - bottom) / 2];
                })(),
                cursor: getComputedStyle(document.getElementById('cursor')).animationName,
                fontFaces: [...document.fonts].map((face) => [face.family.replace(/"/g, ''), face.status]),
                screenFont: getComputedStyle(screen).fontFamily.split(',')[0].replace(/"/g, '').trim(),
                preload: [...document.querySelectorAll('link[rel="preload"][as="font"]')].map((e) => new URL(e.href).pathname),
                // What the page loads (links to follow, the credits', are no download; a data: URL,
                // the icon's, is no load).
                external: [...document.querySelectorAll('[src],link[href]')]
                    .map((e) => e.src || e.href).filter((url) => !url.startsWith(location.origin) && !url.startsWith('data:')),
                credits: document.getElementById('credits') ? document.getElementById('credits').textContent.replace(/\s+/g, ' ').trim() : '',
                licence: [...document.querySelectorAll('#credits a')].map((a) => a.href),
            };
        });
        checkEqual(look.title, 'Quellix: type your answer and press Enter to play', 'page title');
        checkEqual(look.lang, 'en', 'page language');
        checkEqual(look.color, 'rgb(170, 170, 170)', 'light grey text');
        checkEqual(look.background, 'rgb(0, 0, 0)', 'black page');
        check(Math.abs(look.rowWidth / 80 / (look.rowHeight / 25 * 25) - 9 / 16) < 0.01, `cells of 9:16 (a row ${look.rowWidth} by ${look.rowHeight})`);
        check(Math.abs(look.centre[0] - look.stage[0]) < 1 && Math.abs(look.centre[1] - look.stage[1]) < 1, 'the screen centred');
        checkEqual(look.cursor, 'blink', 'the cursor blinks by CSS');
        checkEqual(look.fontFaces, [['Quellix VGA', 'loaded']], 'the VGA font, and only it, loaded');
        checkEqual(look.screenFont, 'Quellix VGA', 'the screen in the VGA font');
        checkEqual(look.preload.length, 1, 'the font preloaded');
        checkEqual(fetched.filter((name) => name.endsWith('.woff2')), look.preload, 'the font fetched once, by its preload');
        check(/^\/fonts\/vga9x16\.([0-9a-f]+\.)?woff2$/.test(look.preload[0] || ''), `the preload is the font (${look.preload})`);
        check(/PxPlus IBM VGA9 by VileR, CC BY-SA 4\.0, subset to code page 437/.test(look.credits), `the font's credit shown (${look.credits})`);
        checkEqual(look.licence, ['https://int10h.org/oldschool-pc-fonts/', 'https://creativecommons.org/licenses/by-sa/4.0/'], "the credit's links");
        // Every glyph of code page 437 drawn from the page's own VGA font (not an installed copy of
        // it), none from a fallback font.
        const client = await page.createCDPSession();
        await client.send('DOM.enable');
        await client.send('CSS.enable');
        await page.evaluate((glyphs) => {
            const probe = document.createElement('div');
            probe.id = 'glyph-probe';
            probe.textContent = glyphs.slice(1, 255).join('');
            document.getElementById('screen').appendChild(probe);
            return new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))); // laid out, painted
        }, CP437_GLYPHS);
        const {root} = await client.send('DOM.getDocument');
        const {nodeId} = await client.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#glyph-probe'});
        const {fonts} = await client.send('CSS.getPlatformFontsForNode', {nodeId});
        checkEqual(fonts.map((font) => [font.familyName, font.isCustomFont, font.glyphCount]), [['Px IBM VGA9', true, 254]],
            'the 254 visible glyphs of code page 437 all drawn in the VGA font');
        await page.evaluate(() => document.getElementById('glyph-probe').remove());
        await client.detach();
        checkEqual(look.external, [], 'nothing from another origin');
        // Keys without a click.
        await page.keyboard.press('KeyN');
        await untilSettled(page);
        checkEqual((await readScreen(page)).rows[8].trimEnd(), '? n', 'a key typed without a click');
    },

    // A new game's first page stands before the game's code has loaded (index.html holds it, as
    // the game draws it); keys typed meanwhile, before the page's own script too, are kept and
    // taken in order. A game gone on with, or a replay link, leaves the screen blank until the
    // game draws its own page.
    async first_page() {
        const reference = runnerFrames(runner, 'type normal\n13\n');
        const page = await browser.newPage();
        errors = watchErrors(page);
        await page.setViewport({width: 1024, height: 720});
        await freezeClock(page, clockOf(''));
        // The game's code and the page's script, held back until released.
        const kindOf = (url) => {
            const name = new URL(url).pathname;
            if (/^\/quellix\.([0-9a-f]+\.)?wasm$/.test(name)) return 'module';
            if (/^\/main\.([0-9a-f]+\.)?mjs$/.test(name)) return 'script';
            return null;
        };
        const holding = new Set();
        const held = [];
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            const kind = kindOf(request.url());
            if (kind && holding.has(kind)) held.push({kind, request});
            else request.continue();
        });
        const release = (kind) => {
            holding.delete(kind);
            for (let i = held.length - 1; i >= 0; --i) {
                if (held[i].kind === kind) held.splice(i, 1)[0].request.continue();
            }
        };
        const parsedWithFont = () => page.waitForFunction(() => document.readyState !== 'loading' &&
            [...document.fonts].some((face) => face.status === 'loaded'), {timeout: 30000});
        const look = () => page.evaluate(() => ({
            firstPage: document.body.classList.contains('first-page'),
            load: document.getElementById('screen').dataset.load,
            cursor: getComputedStyle(document.getElementById('cursor')).visibility,
            notice: getComputedStyle(document.getElementById('notice')).display,
            // When a slow load is told: the page's own time then, or false.
            slowLoad: document.body.classList.contains('slow-load') && performance.now(),
        }));
        const blank = Array(25).fill(' '.repeat(80));

        holding.add('module');
        holding.add('script');
        await page.goto(server.url, {waitUntil: 'domcontentloaded'});
        await parsedWithFont();
        let screen = await readScreen(page);
        checkScreen(screen, reference.frames[0], 'the first page before the game\'s code');
        checkEqual(screen.waiting, 'false', 'data-waiting before the game\'s code');
        // No loading notice over it, unless the load has taken long by the page's own clock (the
        // notice comes after 1.5 s: a busy machine may take that long to get here).
        const {slowLoad, ...first} = await look();
        check(slowLoad === false || slowLoad >= 1500, `the slow load told after ${slowLoad} ms, before 1500`);
        checkEqual(first, {firstPage: true, load: 'loading', cursor: 'visible', notice: slowLoad === false ? 'none' : 'flex'},
            'the first page with its cursor, no loading notice over it');
        // Keys typed meanwhile show at once where the game shows them, before the page's script and
        // after it, until a key that is not an answer's character (Enter).
        await page.keyboard.type('noq');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('r');
        checkScreen(await readScreen(page), reference.frames[3], 'the keys typed before the page\'s script, shown at once');
        release('script');
        await page.waitForFunction(() => !document.getElementById('bar').classList.contains('arranging'), {timeout: 30000});
        await page.keyboard.type('mal');
        checkScreen(await readScreen(page), reference.frames[6], 'the keys typed before the game\'s code, shown at once');
        await page.keyboard.press('Enter');
        checkScreen(await readScreen(page), reference.frames[6], 'Enter waits for the game');
        // The game takes them and draws the same: every frame painted from here shows the typed
        // line or the game's next page, never the first page without the keys.
        await page.evaluate(() => {
            window.quellixPainted = [];
            const sample = () => {
                window.quellixPainted.push([...document.getElementById('screen').children].map((row) => row.textContent).join('\n'));
                if (document.getElementById('screen').dataset.waiting !== 'true') requestAnimationFrame(sample);
            };
            requestAnimationFrame(sample);
        });
        release('module');
        await page.waitForFunction((rows) => document.getElementById('screen').children[0].textContent === rows[0] &&
            document.getElementById('screen').dataset.waiting === 'true', {timeout: 30000, polling: 'mutation'}, reference.frames[7].rows);
        checkScreen(await readScreen(page), reference.frames[7], 'the keys typed before the page\'s script and the game\'s code, taken');
        const painted = await page.evaluate(() => window.quellixPainted);
        check(painted.length > 0, 'frames painted while the game took the keys');
        const allowed = [reference.frames[6].rows.join('\n'), reference.frames[7].rows.join('\n')];
        checkEqual(painted.filter((screen) => !allowed.includes(screen)), [], `no frame of ${painted.length} without the typed keys`);

        // Reloaded, the tab goes on with its game: no first page of a new game before it.
        holding.add('module');
        await page.reload({waitUntil: 'domcontentloaded'});
        await parsedWithFont();
        checkEqual((await readScreen(page)).rows, blank, 'a blank screen before the game gone on with');
        checkEqual((await look()).firstPage, false, 'no first page for a game gone on with');
        release('module');
        await untilSettled(page);
        checkScreen(await readScreen(page), reference.frames[7], 'the game gone on with');

        // A replay link (this one damaged): blank until the page says so.
        holding.add('module');
        await page.goto(server.url + '?link#replay=AAAA', {waitUntil: 'domcontentloaded'});
        await parsedWithFont();
        checkEqual((await readScreen(page)).rows, blank, 'a blank screen before a replay link');
        release('module');
        await untilSettled(page);
        check((await readScreen(page)).ended !== '', 'the damaged link refused');
        await page.close();
    },

    // Whole games, key by key, against the runner.
    async games() {
        for (const name of ['status_shop.keys', 'map_key_wait.keys', 'battle_items.keys', 'break.keys']) {
            const page = await playScript(name, script(name));
            await page.close();
        }
    },

    // Every key of the line editor's table and its Ctrl alias, against the runner, and the browser's
    // own uses of those keys kept from it: no reload, no navigation, no moving focus.
    async editor_keys() {
        const page = await openPage();
        await page.evaluate(() => { window.quellixMark = 'still here'; });
        for (const chord of ['Tab', 'Tab', 'Shift+Tab', 'F5', 'Control+KeyR', 'Backspace', 'Alt+ArrowLeft', 'Control+F5', 'Escape']) {
            await pressChord(page, chord);
            await untilSettled(page);
        }
        await new Promise((resolve) => setTimeout(resolve, 300));
        const state = await page.evaluate(() => ({
            mark: window.quellixMark, focus: document.activeElement && document.activeElement.id,
            typed: document.getElementById('typing').value,
        }));
        checkEqual(state.mark, 'still here', 'F5, Ctrl+R, Backspace and Alt+Left neither reload nor navigate');
        checkEqual(state.focus, 'typing', 'the focus stays where keys arrive (Tab never moves it)');
        checkEqual(state.typed, ' ', 'nothing typed raw into the page (the input keeps its one blank)');
        await page.close();
        await playScript('line editor', script('editor_keys.keys'));
    },

    // The Ctrl+T and Ctrl+Break buttons, the mute button and its memory, and the bell counter.
    async buttons() {
        const reference = runnerFrames(runner, 'type normal\n13\n20\ntype 5\nUp\nF1\nBreak\n');
        // Counts the audio contexts the page makes and the tones it starts.
        const countTones = (p) => p.evaluateOnNewDocument(() => {
            const tones = window.quellixTones = {contexts: 0, started: 0};
            const RealContext = window.AudioContext;
            window.AudioContext = class extends RealContext {
                constructor(...options) {
                    super(...options);
                    ++tones.contexts;
                }
                createOscillator() {
                    const oscillator = super.createOscillator();
                    const start = oscillator.start.bind(oscillator);
                    oscillator.start = (...times) => { ++tones.started; return start(...times); };
                    return oscillator;
                }
            };
        });
        const tones = (p) => p.evaluate(() => ({...window.quellixTones}));
        const page = await openPage({beforeLoad: countTones});
        checkEqual(await tones(page), {contexts: 0, started: 0}, 'no sound before the first key or click');
        for (const c of 'normal') await page.keyboard.press('Key' + c.toUpperCase());
        await page.keyboard.press('Enter');
        await untilSettled(page);
        await page.click('#legend-key');
        await untilSettled(page);
        checkScreen(await readScreen(page), reference.frames[8], 'after the Ctrl+T button');
        check((await readScreen(page)).rows[24].startsWith('1       2       3'), 'the legend on row 25');
        checkEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'keys go to the game after a button');
        await page.keyboard.press('Digit5');
        await page.keyboard.press('ArrowUp'); // a refused key: the bell
        await untilSettled(page);
        checkEqual((await readScreen(page)).bells, 1, 'data-bells after one refused key');
        checkEqual(await tones(page), {contexts: 1, started: 1}, 'the bell sounds a tone once a key was pressed');
        await page.keyboard.press('F1'); // ignored without a bell
        await untilSettled(page);
        checkEqual((await readScreen(page)).bells, 1, 'F1 rings no bell');
        checkScreen(await readScreen(page), reference.frames[11], 'after 5, Up and F1');
        await page.click('#break-key');
        await page.waitForFunction(() => document.getElementById('screen').dataset.waiting === 'true', {timeout: 30000});
        checkScreen(await readScreen(page), reference.frames[12], 'after the Ctrl+Break button');
        const labels = await page.evaluate(() => ['legend-key', 'break-key', 'mute', 'new-game']
            .map((id) => document.getElementById(id).getAttribute('aria-label') || document.getElementById(id).textContent));
        check(labels[0].includes('Ctrl+T') && labels[1].includes('Ctrl+Break'), `the buttons name their keys: ${labels}`);
        // Mute, remembered across a reload.
        checkEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'false', 'the bell sounds at first');
        await page.click('#mute');
        checkEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true', 'the mute button mutes');
        await page.reload();
        await untilSettled(page);
        checkEqual(await page.$eval('#mute', (b) => b.getAttribute('aria-pressed')), 'true', 'muted after a reload');
        // The reload goes on with the game; New game (confirmed) starts afresh.
        checkScreen(await readScreen(page), reference.frames[12], 'the game goes on after the reload');
        page.once('dialog', (dialog) => dialog.accept());
        await page.click('#restart');
        await untilSettled(page);
        checkScreen(await readScreen(page), runnerFrames(runner, '').frames[0], 'New game while playing: the welcome page');
        await page.keyboard.press('ArrowUp');
        await untilSettled(page);
        checkEqual((await readScreen(page)).bells, 1, 'the muted bell still counts');
        checkEqual((await tones(page)).started, 0, 'a muted bell sounds no tone');
        // The game's end: the line below the screen and a new game.
        await page.keyboard.press('KeyQ');
        for (const c of 'uit') await page.keyboard.press('Key' + c.toUpperCase());
        await page.keyboard.press('Enter');
        await untilSettled(page);
        checkEqual((await readScreen(page)).ended, '0', 'data-ended after quit');
        check(await page.$eval('#game-over', (p) => !p.hidden && p.textContent.includes('over')), 'the game-over line shows');
        await page.click('#new-game');
        await untilSettled(page);
        const fresh = await readScreen(page);
        checkEqual(fresh.ended, '', 'a new game runs');
        checkScreen(fresh, runnerFrames(runner, '').frames[0], 'the new game\'s welcome page');
        // The screen reader switch: on by default, the printed lines in a live region (the
        // screen_reader case turns it off).
        checkEqual(await page.$eval('#announce', (c) => c.checked), true, 'the announcer is on by default');
        for (const c of 'hard') await page.keyboard.press('Key' + c.toUpperCase());
        await page.keyboard.press('Enter');
        await untilSettled(page);
        const spoken = await page.$eval('#announcer', (e) => ({text: e.textContent, live: e.getAttribute('aria-live')}));
        checkEqual(spoken.live, 'polite', 'the announcer is a live region');
        check(spoken.text.includes('Amour 80 / 80') && spoken.text.includes('<0> MAP'), `the status page announced: ${JSON.stringify(spoken.text)}`);
    },

    // A screen reader's game, as Chromium's accessibility tree has it: the page's name says what to
    // do, the focused input is named, its description holds the key out of the game, and the help
    // for screen reader users comes first from the top of the page; after each Enter the live region
    // holds that page's new lines, in the screen's order and no line that was there before; the
    // switch turns that off, remembered.
    async screen_reader() {
        const battle = script('battle_items.keys');
        const page = await openPage({clock: clockOf(battle)});
        // The key out of the game in sight at desktop widths: in the row, inside the window.
        for (const viewport of [{width: 1280, height: 800}, {width: 1366, height: 768}, {width: 1024, height: 720}]) {
            await page.setViewport(viewport);
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
            const hint = await page.$eval('#keys-help', (help) => {
                const box = help.getBoundingClientRect();
                return {
                    text: help.textContent, shown: help.checkVisibility(), inPanel: help.closest('#more-panel') !== null,
                    inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight && box.width > 0,
                };
            });
            checkEqual(hint, {text: 'Shift+F12 to the controls', shown: true, inPanel: false, inside: true},
                       `${viewport.width}x${viewport.height}: the key out of the game in sight`);
        }
        const client = await page.createCDPSession();
        await client.send('Accessibility.enable');
        const {nodes} = await client.send('Accessibility.getFullAXTree');
        const property = (node, name) => node.properties?.find((item) => item.name === name)?.value.value;
        const root = nodes.find((node) => node.role?.value === 'RootWebArea');
        check(/type your answer/i.test(root.name?.value), `the page's name says what to do: ${root.name?.value}`);
        const focusedNode = nodes.find((node) => property(node, 'focused') && node.role?.value !== 'RootWebArea');
        checkEqual([focusedNode?.role?.value, focusedNode?.name?.value], ['textbox', 'Your answer'], 'the focused input: a named text box');
        check(/Shift\+F12/.test(focusedNode?.description?.value), `its description names the key out: ${focusedNode?.description?.value}`);
        const heading = (name) => nodes.find((node) => !node.ignored && node.role?.value === 'heading' && node.name?.value === name);
        check(heading('Quellix') && heading('Help for screen reader users'), 'the main heading and the help\'s, in the tree');
        const order = await page.evaluate(() => {
            const [title, help, screen] = ['h1', '#reader-help', '#screen'].map((selector) => document.querySelector(selector));
            const before = (a, b) => (a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
            return before(title, help) && before(help, screen) && title.previousElementSibling === null;
        });
        check(order, 'the help first from the top: after the main heading, before the screen');
        const helpText = await page.$eval('#reader-help', (section) => section.textContent);
        for (const told of ['Shift+F12', 'Esc', 'Ctrl+T', 'legend', 'Ctrl+Break', 'Announce printed lines']) {
            check(helpText.includes(told), `the help tells of ${told}`);
        }
        // After each Enter, the live region: the new lines of the page.
        const spoken = () => page.$eval('#announcer', (region) => region.textContent);
        let enters = 0;
        let before = (await readScreen(page)).rows;
        for (const line of battle.split('\n').map((text) => text.trim())) {
            if (line === '13') await page.$eval('#announcer', (region) => { region.textContent = ''; });
            for (const key of keysOfScriptLine(line)) {
                await sendKey(page, key);
                await untilSettled(page);
            }
            if (line !== '13') continue;
            const screen = await readScreen(page);
            const after = screen.rows;
            const lines = (await spoken()).split('\n');
            ++enters;
            // The end: its line is told last.
            if (screen.ended !== '') checkEqual(lines.pop(), await page.$eval('#game-over-text', (text) => text.textContent), 'the end told');
            let at = 0;
            const inOrder = lines.every((text) => {
                while (at < 25 && after[at].trimEnd() !== text) ++at;
                return at++ < 25;
            });
            check((lines.join('') !== '' || screen.ended !== '') && inOrder, `Enter ${enters}: the new lines, in order: ${JSON.stringify(lines)}`);
            const kept = before.filter((row, index) => row.trim() !== '' && after[index] === row).map((row) => row.trimEnd());
            const again = lines.filter((text) => kept.includes(text) && !after.some((row, index) => row.trimEnd() === text && before[index] !== row));
            checkEqual(again, [], `Enter ${enters}: no line that was there before`);
            before = after;
        }
        check(enters >= 5, `${enters} Enters heard`);
        // Switched off, remembered: nothing more in the live region.
        const newGame = await page.$('#new-game');
        await newGame.click();
        await untilSettled(page);
        if (await page.$eval('#announce', (c) => c.closest('#more-panel') !== null)) await page.click('#more');
        await page.click('#announce');
        checkEqual(await spoken(), '', 'switched off: the live region emptied');
        await page.reload();
        await untilSettled(page);
        checkEqual(await page.$eval('#announce', (c) => c.checked), false, 'off after a reload');
        await page.keyboard.type('normal\n');
        await untilSettled(page);
        checkEqual(await spoken(), '', 'switched off: nothing announced');
    },

    // A phone: a tap brings up the keyboard (the focus on the input), text typed on it reaches the
    // game without key names, and the grid fills the width.
    async phone() {
        const {KnownDevices} = await import('puppeteer-core');
        const page = await openPage({device: KnownDevices['Pixel 5']});
        await page.evaluate(() => document.activeElement.blur());
        await page.tap('#screen');
        checkEqual(await page.evaluate(() => document.activeElement.id), 'typing', 'a tap focuses the input');
        // The first page in the 40-column view, in a whole multiple of the VGA's cell (layout.mjs):
        // less than 3 device pixels of each column's width left over.
        const width = await page.evaluate(() => [document.getElementById('frame').getBoundingClientRect().width, window.innerWidth,
            Number(document.documentElement.dataset.columns) / window.devicePixelRatio]);
        check(width[0] <= width[1] && width[0] >= width[1] - 3 * width[2], `the grid fills the width (${width[0]} of ${width[1]})`);
        // An on-screen keyboard's text comes as input events, not as named keys.
        await playScript('phone', 'type hardx\n8\n13\n', {
            page,
            send: async (p, key) => {
                if (key.chord === 'Enter' || key.chord === 'Backspace') await p.keyboard.press(key.chord);
                else await p.keyboard.sendCharacter(key.text ?? key.chord.replace(/^(Shift\+)?Key/, '').toLowerCase());
            },
        });
        checkEqual(await page.evaluate(() => document.getElementById('typing').value), ' ', 'the input keeps nothing but its blank');
        // A dead key's composition is typed when it is complete; an on-screen keyboard's as it grows
        // (here "ab", then Backspace inside it, then done as "a").
        await page.evaluate(() => {
            const typing = document.getElementById('typing');
            const key = (name) => typing.dispatchEvent(new KeyboardEvent('keydown', {key: name, bubbles: true, cancelable: true}));
            const composition = (type, data) => typing.dispatchEvent(new CompositionEvent(type, {data, bubbles: true}));
            key('Dead');
            composition('compositionstart', '');
            composition('compositionupdate', '´');
            composition('compositionupdate', 'é');
            composition('compositionend', 'é');
            key('Unidentified');
            composition('compositionstart', '');
            for (const data of ['a', 'ab', 'a']) composition('compositionupdate', data);
            composition('compositionend', 'a');
        });
        await untilSettled(page);
        const composed = await readScreen(page);
        checkEqual(composed.rows[21].trimEnd(), '? éa', 'composed text typed as the characters it makes');
        checkEqual(composed.bells, 0, 'no bell for a composition');
    },

    // After one visit the service worker serves the site: a reload works with the server stopped.
    async offline() {
        const page = await openPage();
        await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            if (!navigator.serviceWorker.controller) {
                await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true}));
            }
        });
        await server.stop();
        await page.reload();
        await untilSettled(page);
        checkScreen(await readScreen(page), runnerFrames(runner, '').frames[0], 'the welcome page, offline');
        await page.keyboard.press('KeyQ');
        await untilSettled(page);
        checkEqual((await readScreen(page)).rows[8].trimEnd(), '? q', 'the game runs offline');
    },

    // Bad input: a long paste, control characters and emoji, any key event, resizes, and keys
    // typed faster than the game reads them. No error, nothing typed raw, the game's rules decide.
    async bad_input() {
        const page = await openPage();
        const pasteInto = (target, text) => target.evaluate((t) => {
            const data = new DataTransfer();
            data.setData('text/plain', t);
            document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
        }, text);
        const paste = (text) => pasteInto(page, text);
        // 10,000 characters: the line takes 255, and each one more rings the bell.
        await paste('x'.repeat(10000));
        await untilSettled(page);
        const reference = runnerFrames(runner, 'type ' + 'x'.repeat(10000) + '\n');
        checkScreen(await readScreen(page), reference.frames[10000], 'after a paste of 10,000 characters');
        checkEqual((await readScreen(page)).bells, 9745, 'data-bells after the paste');
        // Control characters, emoji and a line end in a paste.
        await page.keyboard.press('Escape');
        await paste('a\u0007b\u0000🚀\té\r\n');
        await untilSettled(page);
        const text = runnerFrames(runner, 'type ' + 'x'.repeat(10000) + '\n27\ntype a\nUnknown\ntype b\nUnknown\nUnknown\n9\n130\n13\n');
        checkScreen(await readScreen(page), text.frames[text.frames.length - 1], 'after a paste of control characters and emoji');
        // Any key event a page can get, synthetic ones included.
        await page.evaluate(() => {
            const keys = ['a', 'Dead', 'Process', 'Unidentified', '', 'F24', 'ArrowUp', 'Enter', '\u0000', '💥', 'ab', 'Tab',
                'Meta', 'AltGraph', 'Pause', 'Escape', 'Backspace', 'ÿ', 'Ω', 'VeryLongNameOfAKeyThatDoesNotExist'];
            const codes = ['KeyA', '', 'Digit1', 'Numpad5', 'Pause', 'Weird'];
            for (let i = 0; i < 400; ++i) {
                window.dispatchEvent(new KeyboardEvent('keydown', {
                    key: keys[i % keys.length], code: codes[i % codes.length], bubbles: true, cancelable: true,
                    ctrlKey: i % 3 === 0, altKey: i % 5 === 0, shiftKey: i % 2 === 0, metaKey: i % 11 === 0,
                    isComposing: i % 13 === 0, repeat: i % 7 === 0,
                }));
            }
        });
        await page.waitForFunction(() => document.getElementById('screen').dataset.waiting === 'true' ||
            document.getElementById('screen').dataset.ended !== '', {timeout: 30000});
        checkEqual(await page.evaluate(() => document.getElementById('typing').value), ' ', 'nothing typed raw into the page');
        // Resizes, down to a tiny window and back: cells stay inside the window, whole pixels, as
        // near 9:16 as whole pixels allow (the height the nearest whole pixel to 16/9 of the width).
        for (const [width, height] of [[320, 200], [1920, 1080], [100, 900], [2000, 300], [1024, 720]]) {
            await page.setViewport({width, height});
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
            const [size, columns] = await page.evaluate(() => {
                const r = document.getElementById('frame').getBoundingClientRect();
                return [[r.width, r.height], Number(document.documentElement.dataset.columns)];
            });
            // The frame is the columns in view: 80, or 40 or 48 in a narrow window (layout.mjs).
            const cell = [size[0] / columns, size[1] / 25];
            check(size[0] <= width + 0.5 && Number.isInteger(cell[0]) && Number.isInteger(cell[1]) &&
                  Math.abs(cell[1] - cell[0] * 16 / 9) <= 0.5,
                `${width}x${height}: the grid ${size[0]}x${size[1]} fits, cells 9:16 in whole pixels`);
        }
        // Keys faster than the game reads them, on a fresh game: all taken in order.
        const fast = await openPage();
        await fast.keyboard.type('hard\n99\n', {delay: 0});
        await untilSettled(fast);
        const typed = runnerFrames(runner, 'type hard\n13\ntype 99\n13\n');
        checkScreen(await readScreen(fast), typed.frames[typed.frames.length - 1], 'after keys typed at once');
        // Characters whose glyph is a control byte, pasted at the welcome answer: ♥ is no break, ♪ no
        // Enter, ◘ no Backspace, ← no Esc (each rings the bell); ☺, byte 1, is typed as itself.
        const glyphs = await openPage();
        await glyphs.keyboard.type('ab');
        await pasteInto(glyphs, '♥♪◘←☺');
        await untilSettled(glyphs);
        const pasted = await readScreen(glyphs);
        const asTyped = runnerFrames(runner, 'type ab\nU+2665\nU+266A\nU+25D8\nU+2190\nU+263A\n');
        checkScreen(pasted, asTyped.frames[asTyped.frames.length - 1], 'after a paste of glyphs of control bytes');
        checkEqual(pasted.rows[8].trimEnd(), '? ab☺', 'the glyphs of commands refused, the smiley typed');
        checkEqual(pasted.bells, 4, 'a bell for each glyph of a command');
        checkEqual(pasted.ended, '', 'no break');
    },
};

await runCase(cases, caseName, {
    errors: () => errors,
    async close() {
        await browser.close();
        await server.stop().catch(() => {});
    },
});
