// Replays in the browser page, in headless Chromium: a game played in the page is saved as a replay
// that the terminal game's --check accepts; a replay recorded in the terminal plays in the page to
// its recorded last page; a bad file is refused with its name and line; q stops a replay.
//
//   node page_replay_test.mjs SITE_DIR GAME GAMES_DIR CP437_TABLE
//
// CP437_TABLE is quellix_cp437_table, the core's glyph of each code page byte: a recorded row's \xNN
// is that byte, which the page shows as its glyph.
//
// Exit status 77 (skipped) without puppeteer-core (npm ci), Chromium or the site, except in CI.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {check, checkEqual, failureCount, launch, requireTools, serve, untilSettled, watchErrors} from './page_rig.mjs';

const [siteDir, game, gamesDir, cp437Table] = process.argv.slice(2);
requireTools(siteDir, [game, cp437Table]);

const table = spawnSync(cp437Table, [], {encoding: 'utf8'});
const glyphs = table.stdout.split('\n').slice(0, 256).map((hex) => String.fromCodePoint(parseInt(hex, 16)));
if (table.status !== 0 || glyphs.length !== 256 || glyphs.some((glyph) => !/^\P{C}$/u.test(glyph))) {
    console.error(`FAIL: ${cp437Table} gave no table of 256 glyphs (status ${table.status})`);
    process.exit(1);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-page-replay-'));
const server = await serve(siteDir);
const browser = await launch();
let errors = [];

const rowsOf = (page) => page.$$eval('#screen > div', (rows) => rows.map((row) => row.textContent.trimEnd()));
const datasetOf = (page) => page.$eval('#screen', (screen) => ({...screen.dataset}));
const endedOf = (page) => page.waitForFunction(() => document.getElementById('screen').dataset.ended !== '', {timeout: 30000});
// A recorded row's text between its quotes as the page shows it: \\ and \" stand for themselves,
// \xNN for the code page byte NN, and every byte is drawn as its glyph.
function shownRow(quoted) {
    let shown = '';
    for (let at = 1; at < quoted.length - 1; ++at) {
        let byte = quoted.charCodeAt(at);
        if (quoted[at] === '\\' && quoted[at + 1] === 'x') {
            byte = parseInt(quoted.slice(at + 2, at + 4), 16);
            at += 3;
        } else if (quoted[at] === '\\') {
            byte = quoted.charCodeAt(++at);
        }
        shown += glyphs[byte];
    }
    return shown;
}
// The last page a replay file records: its rows and cursor (as the page shows it: column 80 at most).
function recordedEnd(text) {
    const lines = text.split('\n');
    const at = lines.findIndex((line) => line.startsWith('end '));
    const [, , status, , row, column] = lines[at].split(' ');
    const rows = lines.slice(at + 1, at + 26).map((line) => shownRow(line.slice(line.indexOf('"'))));
    return {status, row, column: String(Math.min(Number(column), 80)), rows};
}
async function openPage(query = '') {
    const page = await browser.newPage();
    errors = watchErrors(page);
    await page.goto(server.url + query);
    await untilSettled(page);
    return page;
}
async function closePage(page, label) {
    checkEqual(errors, [], `${label}: errors in the page`);
    await page.close();
}
// The page's own moments, by its clock, so that a busy machine's slow test run adds nothing to them:
// the next key it is given, a replay's start (data-mode "replay") and the end of the game (data-ended).
const watchMoments = (page) => page.evaluate(() => {
    const screen = document.getElementById('screen');
    const moments = window.testMoments = {};
    window.addEventListener('keydown', () => { moments.key ??= performance.now(); }, {capture: true});
    new MutationObserver(() => {
        const now = performance.now();
        if (screen.dataset.ended === '' && screen.dataset.mode === 'replay') moments.began ??= now;
        if (screen.dataset.ended) moments.ended ??= now;
    }).observe(screen, {attributes: true, attributeFilter: ['data-mode', 'data-ended', 'data-games']});
});
const momentsOf = (page) => page.evaluate(() => window.testMoments);
async function openReplay(page, file) {
    const input = await page.$('#replay-file');
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'replay');
}

try {
    // A game played in the page, saved, checked by the terminal game, then opened in the page again.
    {
        const label = 'a game played in the page';
        const page = await openPage('?replay-speed=0');
        for (const answer of ['normal', '7', '8', '13', '13']) {
            await page.keyboard.type(answer);
            await page.keyboard.press('Enter');
        }
        await endedOf(page);
        await page.click('#save-replay');
        const text = await page.$eval('#replay-download', (link) => fetch(link.href).then((response) => response.text()));
        const name = await page.$eval('#replay-download', (link) => link.download);
        check(/^quellix-\d{4}-\d\d-\d\d-\d{6}\.replay$/.test(name), `${label}: the saved file's name: ${name}`);
        const file = path.join(work, 'page.replay');
        fs.writeFileSync(file, text);
        const checked = spawnSync(game, ['--replay', file, '--check'], {encoding: 'utf8'});
        check(checked.status === 0, `${label}: --check of its replay: ${checked.status} ${checked.stdout}${checked.stderr}`);
        const played = await rowsOf(page);
        await openReplay(page, file);
        await endedOf(page);
        checkEqual(await rowsOf(page), played, 'the page replay ends on the page played');
        await closePage(page, label);
    }
    // The games recorded in the terminal (and made by the maker) end in the page as recorded; one at
    // least has code page bytes beyond ASCII in its keys and on its last page.
    const games = fs.readdirSync(gamesDir).filter((file) => file.endsWith('.replay')).sort();
    check(games.some((file) => /^row .*\\x[89a-f][0-9a-f]/m.test(fs.readFileSync(path.join(gamesDir, file), 'latin1'))),
          `a recorded game with a byte beyond ASCII on its last page, among ${games.join(' ')}`);
    for (const name of games.map((file) => path.basename(file, '.replay'))) {
        const page = await openPage('?replay-speed=0');
        const file = path.join(gamesDir, `${name}.replay`);
        const end = recordedEnd(fs.readFileSync(file, 'latin1'));
        await openReplay(page, file);
        await endedOf(page);
        const shown = await datasetOf(page);
        checkEqual(await rowsOf(page), end.rows.map((row) => row.trimEnd()), `${name}: the page's last page is the recorded one`);
        checkEqual([shown.ended, shown.cursorRow, shown.cursorColumn], [end.status, end.row, end.column],
                   `${name}: the status and the cursor`);
        checkEqual(await page.$eval('#game-over-text', (text) => text.textContent), 'The replay is over.', `${name}: the end's text`);
        await closePage(page, name);
    }
    // A bad file: its name and line, and nothing played.
    {
        const page = await openPage();
        const file = path.join(work, 'bad.replay');
        fs.writeFileSync(file, 'quellix-replay 1 game 1.1\nkey 0.100 n\njump 7\n');
        await openReplay(page, file);
        await endedOf(page);
        checkEqual(await page.$eval('#game-over-text', (element) => element.textContent), "bad.replay:3: unknown line 'jump 7'",
                   'the refusal');
        checkEqual((await datasetOf(page)).ended, '2', 'a refused replay ends with status 2');
        await closePage(page, 'a bad file');
    }
    // A file too large to be a replay: refused by the reader's own limit, as in the terminal.
    {
        const page = await openPage();
        const file = path.join(work, 'huge.replay');
        fs.writeFileSync(file, 'quellix-replay 1 game 1.1\n' + 'key 0.100 n\n'.repeat(1_600_000));
        await openReplay(page, file);
        await endedOf(page);
        checkEqual(await page.$eval('#game-over-text', (element) => element.textContent),
                   'huge.replay:1398101: too large to be a replay (more than 16777216 bytes)', 'the refusal of a huge file');
        checkEqual((await datasetOf(page)).ended, '2', 'a huge file ends with status 2');
        await closePage(page, 'a huge file');
    }
    // q stops a replay at its recorded pace at once; at a quarter of the pace it takes a quarter of
    // the time.
    {
        const page = await openPage('?replay-speed=0.25');
        const file = path.join(gamesDir, 'break.replay');
        const lastKey = Math.max(...fs.readFileSync(file, 'latin1').split('\n').filter((line) => line.startsWith('key '))
            .map((line) => Number(line.split(' ')[1]) * 1000));
        await watchMoments(page);
        await openReplay(page, file);
        await endedOf(page);
        const {began, ended} = await momentsOf(page);
        const took = Math.round(ended - began);
        // The 1000 ms above a quarter stay below the whole pace (1369 ms): a replay at 1 fails.
        check(took >= lastKey / 4 - 50 && took < lastKey / 4 + 1000, `at speed 0.25 a last key at ${lastKey} ms took ${took} ms`);
        await closePage(page, 'a quarter of the pace');
    }
    // A replay opened while another is being shown replaces it: the first one draws nothing more.
    {
        const page = await openPage();
        await openReplay(page, path.join(gamesDir, 'victory.replay'));
        await page.waitForFunction(() => document.getElementById('screen').textContent.includes('<13> QUIT'));
        const file = path.join(gamesDir, 'shop.replay');
        const end = recordedEnd(fs.readFileSync(file, 'latin1'));
        const input = await page.$('#replay-file');
        await input.uploadFile(file);
        await endedOf(page);
        await new Promise((resolve) => setTimeout(resolve, 1500)); // the first replay's keys keep coming
        checkEqual(await rowsOf(page), end.rows.map((row) => row.trimEnd()), 'a replaced replay: the second one\'s last page');
        checkEqual(await page.$eval('#game-over-text', (text) => text.textContent), 'The replay is over.',
                   'a replaced replay: the end\'s text');
        await closePage(page, 'a replaced replay');
    }
    // q stops a replay at its recorded pace at once.
    {
        const page = await openPage();
        await openReplay(page, path.join(gamesDir, 'victory.replay'));
        await page.waitForFunction(() => document.getElementById('screen').textContent.includes('<13> QUIT'));
        await watchMoments(page);
        await page.keyboard.press('q');
        await endedOf(page);
        const {key, ended} = await momentsOf(page);
        const took = Math.round(ended - key);
        check(took < 1000, `q took ${took} ms to stop the replay`);
        checkEqual(await page.$eval('#game-over-text', (text) => text.textContent), 'The replay was stopped.', 'the stop text');
        await closePage(page, 'a stop');
    }
} finally {
    await browser.close();
    await server.stop();
    fs.rmSync(work, {recursive: true, force: true});
}
if (failureCount()) process.exit(1);
console.log('PASS: page replays');
