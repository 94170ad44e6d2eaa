// Replays in the browser page, in headless Chromium: a game played in the page is saved as a replay
// that the terminal game's --check accepts; a replay recorded in the terminal plays in the page to
// its recorded last page; a bad file is refused with its name and line; q stops a replay.
//
//   node page_replay_test.mjs SITE_DIR GAME GAMES_DIR
//
// Exit status 77 (skipped) without puppeteer-core (npm ci) or Chromium.
import {execFileSync, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const [siteDir, game, gamesDir] = process.argv.slice(2);
const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((file) => fs.existsSync(file));
let puppeteer;
try {
    puppeteer = (await import('puppeteer-core')).default;
} catch {
    console.log('SKIP: puppeteer-core is not installed (npm ci)');
    process.exit(77);
}
if (!chromium) {
    console.log('SKIP: no Chromium');
    process.exit(77);
}
if (!fs.existsSync(path.join(siteDir, 'quellix.wasm'))) {
    console.log(`FAIL: no page in ${siteDir}: run make web`);
    process.exit(1);
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quellix-page-replay-'));
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
               '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png'};
const server = http.createServer((request, response) => {
    const file = path.join(siteDir, path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, ''));
    const target = file.endsWith('/') ? path.join(file, 'index.html') : file;
    fs.readFile(target, (error, data) => {
        if (error) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {'Content-Type': types[path.extname(target)] || 'application/octet-stream'});
        response.end(data);
    });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({executablePath: chromium, args: ['--no-sandbox', '--disable-gpu']});

let failures = 0;
function check(holds, what) {
    if (!holds) {
        console.log(`FAIL: ${what}`);
        ++failures;
    }
}

const rowsOf = (page) => page.$$eval('#screen > div', (rows) => rows.map((row) => row.textContent.trimEnd()));
const datasetOf = (page) => page.$eval('#screen', (screen) => ({...screen.dataset}));
const endedOf = (page) => page.waitForFunction(() => document.getElementById('screen').dataset.ended !== '', {timeout: 20000});
// The last page a replay file records: its rows and cursor (as the page shows it: column 80 at most).
function recordedEnd(text) {
    const lines = text.split('\n');
    const at = lines.findIndex((line) => line.startsWith('end '));
    const [, , status, , row, column] = lines[at].split(' ');
    const rows = lines.slice(at + 1, at + 26).map((line) =>
        JSON.parse(line.slice(line.indexOf('"')).replace(/\\x([0-9a-f]{2})/g, '\\u00$1')));
    return {status, row, column: String(Math.min(Number(column), 80)), rows};
}
async function openPage(query = '') {
    const page = await browser.newPage();
    page.on('pageerror', (error) => check(false, `page error: ${error}`));
    await page.goto(url + query);
    await page.waitForFunction(() => document.getElementById('screen').dataset.waiting === 'true');
    return page;
}
async function openReplay(page, file) {
    const input = await page.$('#replay-file');
    await input.uploadFile(file);
    await page.waitForFunction(() => document.getElementById('screen').dataset.mode === 'replay');
}

try {
    // A game played in the page, saved, checked by the terminal game, then opened in the page again.
    {
        const page = await openPage('?replay-speed=0');
        for (const answer of ['normal', '7', '8', '13', '13']) {
            await page.keyboard.type(answer);
            await page.keyboard.press('Enter');
        }
        await endedOf(page);
        await page.click('#save-replay');
        const text = await page.$eval('#replay-download', (link) => fetch(link.href).then((response) => response.text()));
        const name = await page.$eval('#replay-download', (link) => link.download);
        check(/^quellix-\d{4}-\d\d-\d\d-\d{6}\.replay$/.test(name), `the saved file's name: ${name}`);
        const file = path.join(work, 'page.replay');
        fs.writeFileSync(file, text);
        const checked = spawnSync(game, ['--replay', file, '--check'], {encoding: 'utf8'});
        check(checked.status === 0, `--check of the page's replay: ${checked.status} ${checked.stdout}${checked.stderr}`);
        const played = await rowsOf(page);
        await openReplay(page, file);
        await endedOf(page);
        check(JSON.stringify(await rowsOf(page)) === JSON.stringify(played), 'the page replay ends on the page played');
        await page.close();
    }
    // The games recorded in the terminal (and made by the maker) end in the page as recorded.
    for (const name of ['shop', 'break', 'defeat', 'victory']) {
        const page = await openPage('?replay-speed=0');
        const file = path.join(gamesDir, `${name}.replay`);
        const end = recordedEnd(fs.readFileSync(file, 'latin1'));
        await openReplay(page, file);
        await endedOf(page);
        const shown = await datasetOf(page);
        check(JSON.stringify(await rowsOf(page)) === JSON.stringify(end.rows.map((row) => row.trimEnd())),
              `${name}: the page's last page is the recorded one`);
        check(shown.ended === end.status && shown.cursorRow === end.row && shown.cursorColumn === end.column,
              `${name}: status ${shown.ended} cursor ${shown.cursorRow},${shown.cursorColumn}, recorded ${end.status} ${end.row},${end.column}`);
        check((await page.$eval('#game-over-text', (text) => text.textContent)) === 'The replay is over.', `${name}: the end's text`);
        await page.close();
    }
    // A bad file: its name and line, and nothing played.
    {
        const page = await openPage();
        const file = path.join(work, 'bad.replay');
        fs.writeFileSync(file, 'quellix-replay 1 game 1.1\nkey 0.100 n\njump 7\n');
        await openReplay(page, file);
        await endedOf(page);
        const text = await page.$eval('#game-over-text', (element) => element.textContent);
        check(text === "bad.replay:3: unknown line 'jump 7'", `the refusal: ${text}`);
        check((await datasetOf(page)).ended === '2', 'a refused replay ends with status 2');
        await page.close();
    }
    // q stops a replay at its recorded pace at once; at a quarter of the pace it takes a quarter of
    // the time.
    {
        const page = await openPage('?replay-speed=0.25');
        const file = path.join(gamesDir, 'break.replay');
        const lastKey = Math.max(...fs.readFileSync(file, 'latin1').split('\n').filter((line) => line.startsWith('key '))
            .map((line) => Number(line.split(' ')[1]) * 1000));
        const start = Date.now();
        await openReplay(page, file);
        await endedOf(page);
        const took = Date.now() - start;
        check(took >= lastKey / 4 - 50 && took < lastKey / 4 + 1000, `at speed 0.25 a last key at ${lastKey} ms took ${took} ms`);
        await page.close();
    }
    // q stops a replay at its recorded pace at once.
    {
        const page = await openPage();
        await openReplay(page, path.join(gamesDir, 'victory.replay'));
        await page.waitForFunction(() => document.getElementById('screen').textContent.includes('<13> QUIT'));
        const start = Date.now();
        await page.keyboard.press('q');
        await endedOf(page);
        const took = Date.now() - start;
        check(took < 1000, `q took ${took} ms to stop the replay`);
        check((await page.$eval('#game-over-text', (text) => text.textContent)) === 'The replay was stopped.', 'the stop text');
        await page.close();
    }
} finally {
    await browser.close();
    server.close();
    fs.rmSync(work, {recursive: true, force: true});
}
if (failures) process.exit(1);
console.log('PASS: page replays');
