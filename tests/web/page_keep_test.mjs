// Games kept in the browser and replays as links, in headless Chromium against the built site.
//
//   node page_keep_test.mjs CASE SITE_DIR RUNNER GAME GAMES_DIR REPLAY_PAGE
//
// A scripted random game (fixed seeds, the page's clock frozen) is played uninterrupted, then again
// with reloads, crashes, closed tabs and a stopped server in between: its last page, cursor and status
// must be the uninterrupted game's (and the native runner's), and the recording the page kept must
// pass the terminal game's --check (GAME). Replays shared as links play to their recorded end, a
// damaged link is one plain line, and a seek to key N shows the page that REPLAY_PAGE (the native
// headless playback) gives after N keys, a seek past the last key the recorded end. Exit 77: the
// tools are missing (skipped).
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {
    check, checkEqual, checkScreen, clockOf, framesOf, freezeClock, keysOfScriptLine, launch, readScreen,
    requireTools, runCase, sendKey, serve, untilSettled, watchErrors,
} from './page_rig.mjs';
import {DAMAGED} from '../../web/site/share.mjs';
import {GAME_PREFIX, TAB} from '../../web/site/storage.mjs';

const [caseName, siteDir, runner, game, gamesDir, replayPage] = process.argv.slice(2);
requireTools(siteDir, [runner, game, replayPage]);

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-page-keep-'));
let server = await serve(siteDir);
const browser = await launch();
let errors = [];

// ---- A random game ----

function random(seed) {
    let state = seed >>> 0;
    return () => {
        state = (state * 1664525 + 1013904223) >>> 0;
        return state / 2 ** 32;
    };
}
const LINES = ['type 0', 'type 1', 'type 2', 'type 3', 'type 4', 'type 5', 'type 6', 'type 7', 'type 8', 'type 9',
    '13', '13', '13', '13', '8', 'type y', 'type n', 'Up', 'Down', '27', 'type a', 'type a', 'type i', 'type r'];
// A game of `length` random keys after the difficulty, ended by a break (Ctrl+C and a key) at the
// end: the first seed from `seed` on whose game the runner ends there and nowhere before.
function randomGame(seed, length) {
    for (;; ++seed) {
        const next = random(seed);
        const body = Array.from({length}, () => LINES[Math.floor(next() * LINES.length)]);
        const script = ['type normal', '13', ...body, '3', 'pause', 'type z'].join('\n') + '\n';
        const output = execFileSync(runner, ['-'], {input: script, encoding: 'latin1', maxBuffer: 1 << 28});
        const exits = output.split('\n').filter((line) => line.startsWith('exit '));
        const reference = framesOf(output);
        const keys = script.split('\n').flatMap(keysOfScriptLine);
        if (exits.length === 1 && reference.frames[keys.length]) return {seed, script, keys, reference};
    }
}

async function openPage({context = browser, url = server.url, clock = clockOf('')} = {}) {
    const page = await context.newPage();
    errors = watchErrors(page);
    await page.setViewport({width: 1024, height: 720});
    await freezeClock(page, clock);
    await page.goto(url);
    await untilSettled(page);
    return page;
}
// Sends keys[from, to), each taken before the next.
async function play(page, keys, from, to) {
    for (let i = from; i < to; ++i) {
        await sendKey(page, keys[i]);
        await untilSettled(page);
    }
}
// The recording this tab keeps.
const keptRecording = (page) => page.evaluate((tab, prefix) => {
    const id = sessionStorage.getItem(tab);
    const meta = JSON.parse(localStorage.getItem(prefix + id));
    let text = '';
    for (let i = 0; i < meta.chunks; ++i) text += localStorage.getItem(`${prefix}${id}.${i}`);
    return text;
}, TAB, GAME_PREFIX);
// The recording passes --check: the game it plays ends as it says.
function checkRecording(text, label) {
    const file = path.join(work, 'kept.replay');
    fs.writeFileSync(file, text);
    const checked = spawnSync(game, ['--replay', file, '--check'], {encoding: 'utf8'});
    check(checked.status === 0, `${label}: --check of the kept recording: ${checked.status} ${checked.stdout}${checked.stderr}`);
    checkEqual(text.match(/^quellix-replay /gm)?.length, 1, `${label}: one header in the kept recording`);
}
// The end of a game played with interruptions against the uninterrupted one and the runner.
async function checkEnd(page, played, uninterrupted, label) {
    const screen = await readScreen(page);
    checkScreen(screen, played.reference.frames[played.keys.length], `${label}: the last page against the runner`);
    checkEqual([screen.rows, screen.cursor, screen.ended], [uninterrupted.rows, uninterrupted.cursor, uninterrupted.ended],
               `${label}: last page, cursor and status as uninterrupted`);
    checkRecording(await keptRecording(page), label);
}
const waitForController = (page) => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true}));
    }
});
// The games the page has started, and a wait for the next one to wait for a key.
const gamesOf = (page) => page.$eval('#screen', (screen) => Number(screen.dataset.games));
async function untilNextGame(page, games) {
    await page.waitForFunction((before) => Number(document.getElementById('screen').dataset.games) > before, {}, games);
    await untilSettled(page);
}
// Points to interrupt a game of `keys` keys at: `count` distinct ones, in order, from a fixed seed.
function points(seed, count, keys) {
    const next = random(seed);
    const chosen = new Set();
    while (chosen.size < count) chosen.add(1 + Math.floor(next() * (keys - 2)));
    return [...chosen].sort((a, b) => a - b);
}

let uninterruptedCache = null;
async function uninterrupted(played) {
    if (uninterruptedCache) return uninterruptedCache;
    const page = await openPage();
    await play(page, played.keys, 0, played.keys.length);
    uninterruptedCache = await readScreen(page);
    checkScreen(uninterruptedCache, played.reference.frames[played.keys.length], 'the uninterrupted game against the runner');
    checkEqual(uninterruptedCache.ended, '0', 'the uninterrupted game ends with status 0');
    await page.close();
    return uninterruptedCache;
}

// ---- Links ----

const shareLinkOf = async (page) => {
    // With a replay's playback bar in the row, Share may be in the More panel.
    if (await page.$eval('#share', (button) => button.closest('#more-panel') !== null)) await page.click('#more');
    await page.click('#share');
    await page.waitForFunction(() => document.getElementById('share-link').value.includes('#replay='));
    return page.$eval('#share-link', (input) => input.value);
};
const openReplayFile = async (page, file) => {
    await (await page.$('#replay-file')).uploadFile(file);
    await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'replay');
};
// What a page shows of a refused replay: the line, the status, whether the playback bar shows, and
// the New game buttons in sight.
const refusalOf = (page) => page.evaluate(() => ({
    line: document.getElementById('game-over-text').textContent,
    lineShown: !document.getElementById('game-over').hidden,
    ended: document.getElementById('screen').dataset.ended,
    bar: !document.getElementById('playback').hidden,
    newGames: [...document.querySelectorAll('button')].filter((button) => button.checkVisibility() && /New game/.test(button.textContent)).length,
}));
function checkPlainLine(refusal, label) {
    return checkEqual(refusal, {line: DAMAGED, lineShown: true, ended: '2', bar: false, newGames: 1}, `${label}: the plain line, no playback bar`);
}
// The same of a link that holds its replay whole: played to its end, with the playback bar.
function checkReplayed(shown, label) {
    return checkEqual(shown, {line: 'The replay is over.', lineShown: true, ended: '0', bar: true, newGames: 1}, `${label}: played to its end`);
}
// The base64url data of `recording` (bytes) in zlib's format with a bit of the padding after the last
// deflate block set: the bits between the block's end and the check, which inflate passes over. The
// first level whose stream has such a bit (the end falls on a byte's edge now and then).
function paddingChanged(recording) {
    for (const level of [6, 9, 1, 5, 3]) {
        const compressed = zlib.deflateSync(recording, {level});
        for (let bit = 7; bit >= 0; --bit) {
            const changed = Buffer.from(compressed);
            changed[changed.length - 5] ^= 1 << bit;
            try {
                if (zlib.inflateSync(changed).equals(recording)) return changed.toString('base64url');
            } catch {
                break; // a bit of the block: the ones below it are too
            }
        }
    }
    throw new Error('no deflate stream of the recording with padding after its last block');
}
const endedOf = (page) => page.waitForFunction(() => document.getElementById('screen').dataset.ended !== '', {timeout: 30000});
function recordedEnd(text) {
    const lines = text.split('\n');
    const at = lines.findIndex((line) => line.startsWith('end '));
    const [, , status, , row, column] = lines[at].split(' ');
    const rows = lines.slice(at + 1, at + 26).map((line) =>
        JSON.parse(line.slice(line.indexOf('"')).replace(/\\x([0-9a-f]{2})/g, '\\u00$1')).padEnd(80));
    return {status, cursor: [Number(row), Math.min(Number(column), 80)], rows};
}
// The page after `keys` key waits of a replay file, by the native headless playback.
const pageAfter = (file, keys) => framesOf(execFileSync(replayPage, [file, String(keys)], {encoding: 'latin1'})).frames[keys];
const positionOf = (page) => page.$eval('#playback', (bar) => Number(bar.dataset.position));
const untilPosition = (page, keys) => page.waitForFunction((n) => {
    const bar = document.getElementById('playback');
    return bar.dataset.position === String(n) && bar.dataset.seeking === 'false';
}, {timeout: 30000}, keys);

const cases = {
    // Reloaded at 20 random points, then once more offline (the service worker serves the site).
    async reloads() {
        const played = randomGame(1, 600);
        const whole = await uninterrupted(played);
        const page = await openPage();
        await waitForController(page);
        let at = 0;
        for (const point of points(7, 20, played.keys.length)) {
            await play(page, played.keys, at, point);
            at = point;
            await page.reload();
            await untilSettled(page);
            if (!checkScreen(await readScreen(page), played.reference.frames[at], `after the reload at key ${at}`)) return;
        }
        const half = at + Math.floor((played.keys.length - at) / 2);
        await play(page, played.keys, at, half);
        await server.stop();
        await page.reload();
        await untilSettled(page);
        checkScreen(await readScreen(page), played.reference.frames[half], `after a reload offline at key ${half}`);
        await play(page, played.keys, half, played.keys.length);
        await checkEnd(page, played, whole, 'reloaded 20 times and once offline');
        const characters = await page.evaluate(() => window.quellix.savedCharacters());
        console.log(`figure: storage per key: ${(characters * 2 / played.keys.length).toFixed(1)} bytes ` +
                    `(${characters} UTF-16 characters for ${played.keys.length} keys)`);
    },

    // The tab's renderer crashed and reloaded; the tab closed and a new one opened, which offers the
    // unfinished game.
    async crash() {
        const played = randomGame(1, 600);
        const whole = await uninterrupted(played);
        const context = await browser.createBrowserContext();
        let page = await openPage({context});
        let at = 0;
        const crashes = points(11, 4, played.keys.length);
        for (const [index, point] of crashes.entries()) {
            await play(page, played.keys, at, point);
            at = point;
            if (index % 2 === 0) {
                const session = await page.createCDPSession();
                session.send('Page.crash').catch(() => {});
                await new Promise((resolve) => page.once('error', resolve));
                await page.reload();
                await untilSettled(page);
                checkEqual(await page.$eval('#continue-offer', (line) => line.hidden), true, `no offer after the crash at ${at}`);
            } else {
                await page.close();
                page = await openPage({context});
                check(await page.$eval('#continue-offer', (line) => !line.hidden), `a new tab offers the game left at ${at}`);
                checkScreen(await readScreen(page), played.reference.frames[0], 'a new tab starts on the welcome page');
                const games = await gamesOf(page);
                await page.click('#continue-game');
                await untilNextGame(page, games);
                check(await page.$eval('#continue-offer', (line) => line.hidden), 'the offer is gone once taken');
            }
            if (!checkScreen(await readScreen(page), played.reference.frames[at], `going on at key ${at}`)) return;
        }
        await play(page, played.keys, at, played.keys.length);
        await checkEnd(page, played, whole, 'crashed and closed');
        await context.close();
    },

    // Two tabs, two games: neither offers or takes the other's while both are open, and each goes on
    // with its own after a reload.
    async tabs() {
        const played = randomGame(1, 600);
        const first = await openPage();
        await play(first, played.keys, 0, 40);
        const second = await openPage();
        checkEqual(await second.$eval('#continue-offer', (line) => line.hidden), true, 'no offer of a game another tab plays');
        await play(second, played.keys, 0, 20);
        await first.reload();
        await untilSettled(first);
        await second.reload();
        await untilSettled(second);
        checkScreen(await readScreen(first), played.reference.frames[40], 'the first tab goes on with its game');
        checkScreen(await readScreen(second), played.reference.frames[20], 'the second tab goes on with its own');
        // New game while playing asks first; declined, the game goes on.
        second.once('dialog', (dialog) => dialog.dismiss());
        await second.click('#restart');
        checkScreen(await readScreen(second), played.reference.frames[20], 'New game declined: the game goes on');
        second.once('dialog', (dialog) => dialog.accept());
        await second.click('#restart');
        await untilSettled(second);
        await second.reload();
        await untilSettled(second);
        checkScreen(await readScreen(second), played.reference.frames[0], 'New game accepted: a reload keeps the new game');
    },

    // A replay opened over the player's unfinished game never loses it: the game is offered back,
    // and Continue it goes on from its page, the keys after it recorded on.
    async replay_over_game() {
        const played = randomGame(1, 600);
        const page = await openPage();
        await play(page, played.keys, 0, 30);
        checkEqual(await page.$eval('#continue-offer', (line) => line.hidden), true, 'no offer while the game plays');
        await openReplayFile(page, path.join(gamesDir, 'shop.replay'));
        checkEqual(await page.$eval('#continue-offer', (line) => line.hidden), false, 'the game a replay replaced is offered back');
        const games = await gamesOf(page);
        await page.click('#continue-game');
        await untilNextGame(page, games);
        checkScreen(await readScreen(page), played.reference.frames[30], 'Continue it: the game from its page');
        await play(page, played.keys, 30, 40);
        checkScreen(await readScreen(page), played.reference.frames[40], 'the game goes on after it was continued');
        await page.reload();
        await untilSettled(page);
        checkScreen(await readScreen(page), played.reference.frames[40], 'and is kept: a reload goes on from there');
        checkEqual((await keptRecording(page)).match(/^quellix-replay /gm)?.length, 1, 'one header in the kept recording');
    },

    // A kept recording cut inside a line (a write cut off) goes on from its last whole line; one this
    // game cannot play back gives way to a new game, with a quiet line that says so.
    async damaged_save() {
        const played = randomGame(1, 600);
        const page = await openPage();
        await play(page, played.keys, 0, 30);
        const cut = (await keptRecording(page)).replace(/\n[^\n]*\n$/, '\nkey 9.'); // the last key's line cut
        const setKept = (text) => page.evaluate((recording, tab, prefix) => {
            const id = sessionStorage.getItem(tab);
            const meta = JSON.parse(localStorage.getItem(prefix + id));
            for (let i = 0; i < meta.chunks; ++i) localStorage.removeItem(`${prefix}${id}.${i}`);
            localStorage.setItem(`${prefix}${id}.0`, recording);
            localStorage.setItem(prefix + id, JSON.stringify({...meta, chunks: 1}));
        }, text, TAB, GAME_PREFIX);
        await setKept(cut);
        await page.reload();
        await untilSettled(page);
        checkScreen(await readScreen(page), played.reference.frames[29], 'a recording cut inside its last line');
        checkEqual(await page.$eval('#keep-notice', (line) => line.hidden), true, 'no notice for a cut line');
        // Exactly the whole lines before the cut one: a key of the game's own typed 9 s after its start
        // (a busy machine's slow test) has a line "key 9.…" too.
        checkEqual(await keptRecording(page), cut.slice(0, cut.lastIndexOf('\n') + 1), 'the cut line is gone from the kept recording');
        await play(page, played.keys, 29, 40);
        checkScreen(await readScreen(page), played.reference.frames[40], 'and the game goes on');
        await setKept((await keptRecording(page)).replace(/\nkey [^\n]*\n/, '\nclock 00:00:00.00\n'));
        await page.reload();
        await untilSettled(page);
        checkScreen(await readScreen(page), played.reference.frames[0], 'a recording off the course: a new game');
        const notice = await page.$eval('#keep-notice', (line) => ({hidden: line.hidden, text: line.textContent}));
        check(!notice.hidden && /^The kept game could not go on \(line \d+: .+\); this is a new game\.$/.test(notice.text),
              `the quiet line: ${JSON.stringify(notice)}`);
        checkEqual(await keptRecording(page), (await keptRecording(page)).split('\n')[0] + '\n', 'a new recording: its header');
    },

    // Storage refused (a private mode): the game plays on, and a quiet line says it is not kept.
    async no_storage() {
        const page = await browser.newPage();
        errors = [];
        page.on('pageerror', (error) => errors.push('page error: ' + error.message));
        await page.evaluateOnNewDocument(() => {
            Object.defineProperty(window, 'localStorage', {get() { throw new DOMException('denied', 'SecurityError'); }});
            Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
        });
        await page.goto(server.url);
        await untilSettled(page);
        await page.keyboard.press('KeyN');
        await untilSettled(page);
        checkEqual((await readScreen(page)).rows[8].trimEnd(), '? n', 'the game plays without storage');
        const notice = await page.$eval('#keep-notice', (line) => ({hidden: line.hidden, text: line.textContent}));
        check(!notice.hidden && /cannot be kept/.test(notice.text), `the quiet line: ${JSON.stringify(notice)}`);
    },

    // Storage that fills up mid-game (another part of the page's origin takes it all): the next key's
    // lines go in the reserve and the game stops at once, saying so, with status 74; it takes no key
    // after that. Once there is room, a reload brings back the page last seen and the game goes on.
    async storage_full() {
        const played = randomGame(1, 600);
        const page = await openPage();
        await play(page, played.keys, 0, 20);
        // Everything left taken, in ever smaller items.
        const filled = await page.evaluate(() => {
            let items = 0;
            for (let size = 1 << 20; size >= 1; size >>= 1) {
                for (;;) {
                    try {
                        localStorage.setItem(`filler.${items}`, 'f'.repeat(size));
                        ++items;
                    } catch {
                        break;
                    }
                }
            }
            return items;
        });
        check(filled > 0, 'storage filled');
        await sendKey(page, played.keys[20]);
        await untilSettled(page);
        const stopped = await readScreen(page);
        checkEqual(stopped.ended, '74', 'the game stops at the key wait after the key that filled storage');
        checkScreen(stopped, played.reference.frames[21], 'the page of the key that filled storage');
        const line = await page.$eval('#game-over-text', (text) => text.textContent);
        check(/storage is full: the game stops at this page, which is kept/.test(line), `the line: ${line}`);
        await sendKey(page, played.keys[21]);
        await untilSettled(page);
        checkScreen(await readScreen(page), played.reference.frames[21], 'no key is taken after the stop');
        checkEqual((await keptRecording(page)).match(/^key /gm)?.length, 21, 'every key taken is kept, and no other');
        await page.evaluate(() => {
            for (const key of Object.keys(localStorage)) if (key.startsWith('filler.')) localStorage.removeItem(key);
        });
        await page.reload();
        await untilSettled(page);
        checkScreen(await readScreen(page), played.reference.frames[21], 'a reload with room again: the page last seen');
        await play(page, played.keys, 21, 30);
        checkScreen(await readScreen(page), played.reference.frames[30], 'and the game goes on');
    },

    // A reload in the same task as the key's answer (the game waiting again), before any other task
    // of the page could run: the key is kept all the same.
    async reload_at_once() {
        const played = randomGame(1, 600);
        const page = await openPage();
        let at = 0;
        let atOnce = 0;
        for (const point of points(5, 12, played.keys.length)) {
            await play(page, played.keys, at, point - 1);
            await sendKey(page, played.keys[point - 1]);
            at = point;
            let reloaded = false;
            try {
                reloaded = await page.evaluate(() => {
                    if (document.getElementById('screen').dataset.waiting !== 'true') return false;
                    window.quellixBeforeReload = true;
                    location.reload();
                    return true;
                });
            } catch {
                reloaded = true; // the reload came before the answer
            }
            if (reloaded) {
                ++atOnce;
                await page.waitForFunction(() => !window.quellixBeforeReload && document.getElementById('screen')?.dataset.waiting === 'true',
                                           {timeout: 30000});
            }
            await untilSettled(page);
            if (!checkScreen(await readScreen(page), played.reference.frames[at], `after the key ${at} and a reload at once`)) return;
        }
        check(atOnce >= 6, `${atOnce} of 12 keys answered before the reload at once`);
        await page.close();
    },

    // Links: a recorded victory, shared from a page that plays the file and opened in a fresh
    // browser context, plays to its recorded end page; a damaged link is one plain line.
    async links() {
        const file = path.join(gamesDir, 'victory.replay');
        const text = fs.readFileSync(file, 'latin1');
        const end = recordedEnd(text);
        const page = await openPage({url: server.url + '?replay-speed=0'});
        await openReplayFile(page, file);
        await endedOf(page);
        const link = await shareLinkOf(page);
        console.log(`figure: the link of the recorded victory (${text.length} bytes): ${link.length} characters`);
        await page.close();
        const context = await browser.createBrowserContext();
        const viewer = await context.newPage();
        errors = watchErrors(viewer);
        await viewer.goto(link.replace('/#', '/?replay-speed=0#'));
        await endedOf(viewer);
        const shown = await readScreen(viewer);
        checkEqual([shown.rows, shown.cursor, shown.ended], [end.rows, end.cursor, end.status], 'the link plays to the recorded end');
        checkEqual(await viewer.$eval('#game-over-text', (line) => line.textContent), 'The replay is over.', 'the link\'s end');
        checkEqual(await viewer.$eval('#playback', (bar) => bar.hidden), false, 'the playback bar shows for a replay');
        // The same recording in a link changed only in the padding after deflate's last block, a bit
        // the format passes over: the link is whole, and plays the same.
        const whole = await context.newPage();
        errors = watchErrors(whole);
        await whole.goto(`${server.url}?replay-speed=0#replay=${paddingChanged(fs.readFileSync(file))}`);
        await endedOf(whole);
        const wholeShown = await readScreen(whole);
        checkEqual([wholeShown.rows, wholeShown.cursor, wholeShown.ended], [end.rows, end.cursor, end.status],
            'a link changed in the padding after the last block plays to the recorded end');
        checkEqual(errors, [], 'a link changed in the padding after the last block: errors in the page');
        await whole.close();
        errors = watchErrors(viewer);
        // A game of the page's own, shared.
        const played = randomGame(1, 991);
        const own = await openPage({context});
        await play(own, played.keys, 0, 1000);
        const ownLink = await shareLinkOf(own);
        console.log(`figure: the link of a 1,000-key game: ${ownLink.length} characters`);
        await own.goto(ownLink.replace('/#', '/?replay-speed=0#'));
        await endedOf(own);
        checkScreen(await readScreen(own), played.reference.frames[1000], 'a shared game of 1,000 keys plays to its last key');
        checkEqual(await own.$eval('#playback', (bar) => bar.dataset.position), '1000', 'the bar at its last key');
        for (const [label, damaged] of [
            ['cut short', ownLink.slice(0, ownLink.length - 40)],
            ['a changed character', ownLink.slice(0, -30) + (ownLink.at(-30) === 'A' ? 'B' : 'A') + ownLink.slice(-29)],
            ['not base64url', server.url + '#replay=%%%***'],
            ['no data', server.url + '#replay='],
        ]) {
            const broken = await context.newPage();
            errors = watchErrors(broken);
            await broken.goto(damaged);
            await endedOf(broken);
            checkPlainLine(await refusalOf(broken), label);
            checkEqual(errors, [], `${label}: errors in the page`);
            await broken.close();
        }
        // A damaged link after a replay: no playback bar, whose seek back would restart the refused
        // game shown, that is start a new game over the one this tab keeps.
        await own.evaluate(() => { location.hash = '#replay=%%%***'; });
        await own.waitForFunction(() => document.getElementById('game-over-text').textContent
            .startsWith('This replay link is damaged'));
        checkEqual(await own.$eval('#playback', (bar) => bar.hidden), true, 'a damaged link after a replay: no playback bar');
        await context.close();
    },

    // Damaged and foreign links, wherever the damage is: the shared link of a 300-key game with one
    // character changed at every 16th position of its data, cut at 10 places, with characters that
    // are no base64url, and data of another kind. Each is the one plain line, no playback bar, and
    // no error; the reader's own message is a warning in the console. A change only in bits that
    // deflate passes over (the padding after the last block, a back-reference moved to the same
    // text) leaves the recording as it was: such a link is whole, and plays.
    async damaged_links() {
        const played = randomGame(3, 293);
        const page = await openPage();
        await play(page, played.keys, 0, played.keys.length);
        checkEqual((await readScreen(page)).ended, '0', 'the 300-key game ends');
        const link = await shareLinkOf(page);
        const at = link.indexOf('#replay=') + '#replay='.length;
        const data = link.slice(at);
        const base = link.slice(0, at);
        console.log(`figure: the link of a ${played.keys.length}-key game: ${data.length} characters of data`);
        const recording = zlib.inflateSync(Buffer.from(data, 'base64url'));
        const holdsRecording = (changed) => {
            try {
                return zlib.inflateSync(Buffer.from(changed, 'base64url')).equals(recording);
            } catch {
                return false;
            }
        };
        const cases = [];
        for (let i = 0; i < data.length; i += 16) {
            // The first character that damages the link there; where none does, the link is whole.
            const changedTo = (character) => data.slice(0, i) + character + data.slice(i + 1);
            const changed = [...'AB_g'].filter((character) => character !== data[i]).map(changedTo);
            const damaged = changed.find((candidate) => !holdsRecording(candidate));
            if (damaged) cases.push([`a changed character at ${i}`, base + damaged]);
            else cases.push([`a changed character at ${i}, in bits deflate passes over`, base + changed[0], 'whole']);
        }
        for (let cut = 1; cut <= 10; ++cut) {
            const length = Math.floor(data.length * cut / 11);
            cases.push([`cut at ${length}`, base + data.slice(0, length)]);
        }
        for (const foreign of ['%C3%A9', '\u20ac', '%00', '+', '/', '=', '%20', '.']) {
            cases.push([`${JSON.stringify(foreign)} in the middle`, base + data.slice(0, 40) + foreign + data.slice(40)]);
        }
        const other = (text) => zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
        cases.push(['a deflated text that is no replay', base + other('hello, world\n')]);
        cases.push(['a deflated asciicast', base + other('{"version": 2, "width": 80, "height": 25}\n[0.1, "o", "x"]\n')]);
        cases.push(['a replay of another version', base + other('quellix-replay 99 game 9.9\nkey 0.100 Enter\n')]);
        const warnings = [];
        page.on('console', (message) => { if (message.type() === 'warn') warnings.push(message.text()); });
        let shown = 0;
        for (const [label, damaged, whole] of cases) {
            // Most through the address changed in place (a hashchange), every tenth a page loaded anew.
            const fresh = shown++ % 10 === 0;
            let viewer = page;
            if (fresh) {
                viewer = await browser.newPage();
                errors = watchErrors(viewer);
                await viewer.goto(damaged);
            } else {
                const games = await gamesOf(page);
                await page.evaluate((hash) => { location.hash = hash; }, damaged.slice(damaged.indexOf('#')));
                await page.waitForFunction((before) => Number(document.getElementById('screen').dataset.games) > before, {}, games);
            }
            await endedOf(viewer);
            const shownOk = whole ? checkReplayed(await refusalOf(viewer), label) : checkPlainLine(await refusalOf(viewer), label);
            if (!shownOk) console.log(`${label}: the link: ${damaged}`);
            if (fresh) {
                checkEqual(errors, [], `${label}: errors in the page`);
                await viewer.close();
                errors = watchErrors(page);
            }
        }
        checkEqual(errors, [], 'errors in the page');
        check(warnings.some((text) => /^quellix: replay link:\d+: /.test(text)), `the reader's messages in the console: ${warnings.slice(0, 3)}`);
        // A link while the one before is still being read: the page shows the last one the address
        // holds, and nothing of the one before once it is read (here the whole link, read after the
        // damaged one is refused at once).
        const games = await gamesOf(page);
        await page.evaluate(async (whole, damaged) => {
            const changed = () => new Promise((resolve) => window.addEventListener('hashchange', resolve, {once: true}));
            let next = changed();
            location.hash = whole;
            await next;
            next = changed();
            location.hash = damaged;
            await next;
            // The whole link inflated twice over here, begun after the page's reading: over after it.
            const compressed = Uint8Array.from(atob(whole.slice('#replay='.length).replace(/-/g, '+').replace(/_/g, '/')),
                                               (character) => character.charCodeAt(0));
            for (let again = 0; again < 2; ++again) {
                await new Response(new Blob([compressed]).stream().pipeThrough(new DecompressionStream('deflate'))).arrayBuffer();
            }
        }, '#replay=' + data, '#replay=%%%***');
        checkPlainLine(await refusalOf(page), 'a damaged link after a whole one still being read');
        checkEqual(await gamesOf(page), games + 1, 'a damaged link after a whole one still being read: the games shown');
        checkEqual(errors, [], 'a damaged link after a whole one still being read: errors in the page');
    },

    // Seeks: to key N (forward, back, from the address's start position) the page shows what the
    // headless playback gives after N keys; pause, a single step and the speed.
    async seek() {
        const file = path.join(gamesDir, 'victory.replay');
        const keys = fs.readFileSync(file, 'latin1').split('\n').filter((line) => /^(key|gone) /.test(line)).length;
        const page = await openPage();
        const link = await (async () => {
            await openReplayFile(page, file);
            return shareLinkOf(page);
        })();
        await page.click('#pb-pause');
        checkEqual(await page.$eval('#pb-pause', (button) => button.getAttribute('aria-pressed')), 'true', 'paused');
        const seekTo = async (n) => {
            await page.$eval('#pb-seek', (input, value) => {
                input.value = String(value);
                input.dispatchEvent(new Event('change'));
            }, n);
            await untilPosition(page, n);
        };
        for (const n of [40, 150, 12, 0, keys - 1, 77]) {
            await seekTo(n);
            checkScreen(await readScreen(page), pageAfter(file, n), `seek to key ${n}`);
        }
        // Paused means paused: nothing moves.
        await new Promise((resolve) => setTimeout(resolve, 1200));
        checkEqual(await positionOf(page), 77, 'paused at key 77');
        // A single step, by the button and by the key.
        await page.click('#pb-step');
        await untilPosition(page, 78);
        checkScreen(await readScreen(page), pageAfter(file, 78), 'one step on');
        await page.focus('#typing');
        await page.keyboard.press('ArrowRight');
        await untilPosition(page, 79);
        checkScreen(await readScreen(page), pageAfter(file, 79), 'a step by the key');
        await page.keyboard.press('ArrowLeft');
        await untilPosition(page, 78);
        checkScreen(await readScreen(page), pageAfter(file, 78), 'a key back');
        // The speed: 8x at most, 0.25x at least.
        for (let i = 0; i < 8; ++i) await page.click('#pb-faster');
        checkEqual(await page.$eval('#pb-rate', (rate) => rate.textContent), '8x', 'the fastest');
        for (let i = 0; i < 8; ++i) await page.click('#pb-slower');
        checkEqual(await page.$eval('#pb-rate', (rate) => rate.textContent), '0.25x', 'the slowest');
        for (let i = 0; i < 5; ++i) await page.click('#pb-faster');
        // Played on at 8x, to the end.
        await page.focus('#typing');
        await page.keyboard.press('Space');
        await endedOf(page);
        const end = recordedEnd(fs.readFileSync(file, 'latin1'));
        checkEqual((await readScreen(page)).rows, end.rows, 'played on to the recorded end');
        // The address's start position.
        await page.goto(link.replace('#replay=', '#at=120&replay='));
        await page.waitForFunction(() => {
            const bar = document.getElementById('playback');
            return Number(bar.dataset.position) >= 120 && bar.dataset.seeking === 'false';
        }, {timeout: 30000});
        await page.focus('#typing');
        await page.keyboard.press('Space');
        await page.waitForFunction(() => document.getElementById('pb-pause').getAttribute('aria-pressed') === 'true' &&
                                         document.getElementById('screen').dataset.waiting === 'false');
        const paused = await positionOf(page);
        check(paused >= 120, `the link starts at key 120, and was paused at ${paused}`);
        checkScreen(await readScreen(page), pageAfter(file, paused), `the link's start position, paused at ${paused}`);
        // End seeks past the last key: nothing shows until the game is over, then its last page.
        await page.keyboard.press('End');
        await untilPosition(page, keys);
        await endedOf(page);
        checkEqual((await readScreen(page)).rows, end.rows, 'End: the recorded end');
    },

    // The figures: the time a reload takes to go on with a game of 1,000 keys (the random game) and
    // of 1,000 and 100,000 keys (a paste at the first question: each key past the line's 255 rings
    // the bell), beside a reload of a new game, the median of three; the storage they use.
    async figures() {
        const timeReload = async (page) => {
            const start = Date.now();
            await page.reload();
            await untilSettled(page, 120000);
            return Date.now() - start;
        };
        const played = randomGame(1, 993); // 1,000 keys before its break
        for (const [label, keys] of [['a new game', 0], ['the random game', 1000], ['a paste', 1000], ['a paste', 100000]]) {
            const page = await openPage();
            if (label === 'the random game') {
                await play(page, played.keys, 0, keys);
            } else if (keys) {
                await page.evaluate((count) => {
                    const data = new DataTransfer();
                    data.setData('text/plain', 'x'.repeat(count));
                    document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
                }, keys);
                await page.waitForFunction((count) => Number(document.getElementById('screen').dataset.bells) === count - 255,
                                           {timeout: 300000, polling: 200}, keys);
                await untilSettled(page);
            }
            const before = await readScreen(page);
            const characters = await page.evaluate(() => window.quellix.savedCharacters());
            const times = [];
            for (let i = 0; i < 3; ++i) {
                times.push(await timeReload(page));
                const after = await readScreen(page);
                checkEqual([after.rows, after.cursor], [before.rows, before.cursor], `${keys} keys: the same page after reload ${i + 1}`);
            }
            const took = times.sort((a, b) => a - b)[1];
            console.log(`figure: reload of ${label} of ${keys} keys: ${took} ms (median of ${times.join(', ')}); storage ${characters * 2} bytes` +
                        (keys ? ` (${(characters * 2 / keys).toFixed(1)} bytes a key)` : ''));
            await page.close();
        }
    },
};

await runCase(cases, caseName, {
    errors: () => errors,
    async close() {
        await browser.close();
        await server.stop().catch(() => {});
        fs.rmSync(work, {recursive: true, force: true});
    },
});
