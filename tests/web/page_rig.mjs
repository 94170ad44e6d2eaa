// The rig of the browser page's tests and benchmark: the built site on a local server, headless
// Chromium driven by puppeteer-core, the screen read back row by row, and the native headless
// runner's frames for the same key script to compare with.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {createRequire} from 'node:module';

export const CHROMIUM = process.env.QUELLIX_CHROMIUM || '/usr/bin/chromium';
export const SKIP = 77;

// What the tests need; without it they are skipped, except in CI (CI=true), where they fail.
export function requireTools(siteDir, extra = []) {
    const missing = [];
    if (!fs.existsSync(CHROMIUM)) missing.push(`chromium (${CHROMIUM})`);
    try {
        createRequire(import.meta.url).resolve('puppeteer-core');
    } catch {
        missing.push('node_modules/puppeteer-core (npm ci)');
    }
    if (!fs.existsSync(path.join(siteDir, 'index.html')) || !siteFile(siteDir, 'quellix.wasm')) {
        missing.push(`the site in ${siteDir} (make web)`);
    }
    for (const file of extra) if (!fs.existsSync(file)) missing.push(file);
    if (missing.length === 0) return;
    if (process.env.CI === 'true') {
        console.error(`FAIL: missing ${missing.join(', ')}, and CI needs the browser tests`);
        process.exit(1);
    }
    console.log(`skipped: ${missing.join(', ')} not there`);
    process.exit(SKIP);
}

// The path of a file of the built site by its name in the source (quellix.wasm), which the build
// may have named after its content (quellix.0123456789ab.wasm); null if there is none.
export function siteFile(siteDir, name) {
    const folder = path.join(siteDir, path.dirname(name));
    const stem = path.basename(name).replace(/\.[^.]+$/, '');
    const extension = path.extname(name);
    if (!fs.existsSync(folder)) return null;
    const found = fs.readdirSync(folder).find((file) => file === path.basename(name)
        || (file.startsWith(stem + '.') && file.endsWith(extension) && /^\.[0-9a-f]{12}$/.test(file.slice(stem.length, -extension.length))));
    return found ? path.join(folder, found) : null;
}

const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
    '.json': 'application/json', '.svg': 'image/svg+xml', '.png': 'image/png', '.mjs': 'text/javascript',
    '.woff2': 'font/woff2',
};

// A static server for `root` on 127.0.0.1 and a free port.
export async function serve(siteDir) {
    const root = path.resolve(siteDir);
    const server = http.createServer((request, response) => {
        let name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        if (name.endsWith('/')) name += 'index.html';
        const file = path.join(root, path.normalize(name));
        if (!file.startsWith(root + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404).end();
                return;
            }
            response.writeHead(200, {'content-type': TYPES[path.extname(file)] || 'application/octet-stream'});
            response.end(data);
        });
    });
    const sockets = new Set();
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        async stop() {
            for (const socket of sockets) socket.destroy();
            await new Promise((resolve) => server.close(resolve));
        },
    };
}

export const FIREFOX = process.env.QUELLIX_FIREFOX || '/usr/bin/firefox-esr';

// Firefox through WebDriver BiDi, for the tests that must hold in both engines: null when it is not
// installed (CI needs it).
export async function launchFirefox() {
    if (!fs.existsSync(FIREFOX)) {
        if (process.env.CI === 'true') throw new Error(`firefox (${FIREFOX}) missing, and CI needs the browser tests`);
        return null;
    }
    const {default: puppeteer} = await import('puppeteer-core');
    return puppeteer.launch({browser: 'firefox', executablePath: FIREFOX, headless: true});
}

export async function launch() {
    const {default: puppeteer} = await import('puppeteer-core');
    const args = ['--disable-gpu', '--no-first-run', '--mute-audio'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    return puppeteer.launch({executablePath: CHROMIUM, headless: true, args});
}

// Every error the page reports: console errors, uncaught exceptions, failed requests.
export function watchErrors(page) {
    const errors = [];
    page.on('console', (message) => { if (message.type() === 'error') errors.push('console: ' + message.text()); });
    page.on('pageerror', (error) => errors.push('page error: ' + error.message));
    page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
    return errors;
}

// Freezes the page's clock (Date) at a time of day before any script of the page runs.
export async function freezeClock(page, time) {
    await page.evaluateOnNewDocument((hours, minutes, seconds, hundredths) => {
        const RealDate = Date;
        class FrozenDate extends RealDate {
            constructor(...values) {
                if (values.length) {
                    super(...values);
                } else {
                    super();
                    this.setHours(hours, minutes, seconds, hundredths * 10);
                }
            }
            static now() { return new FrozenDate().getTime(); }
        }
        window.Date = FrozenDate;
    }, time.hours, time.minutes, time.seconds, time.hundredths);
}

export const settled = () => {
    const screen = document.getElementById('screen');
    return screen && screen.children.length === 25 && (screen.dataset.waiting === 'true' || screen.dataset.ended !== '');
};

// Waits until the game waits for a key or has ended.
export async function untilSettled(page, timeout = 30000) {
    await page.waitForFunction(settled, {timeout, polling: 'mutation'});
}

export async function readScreen(page) {
    return page.evaluate(() => {
        const screen = document.getElementById('screen');
        return {
            rows: [...screen.children].map((row) => row.textContent),
            cursor: [Number(screen.dataset.cursorRow), Number(screen.dataset.cursorColumn)],
            waiting: screen.dataset.waiting,
            bells: Number(screen.dataset.bells),
            ended: screen.dataset.ended,
            children: screen.children.length,
        };
    });
}

// ---- The native headless runner: the reference ----

// The code page 437 glyphs of bytes 0 to 255 (byte 0 shows as a blank), written out here apart
// from the game's own table so that a wrong glyph there shows as a difference.
const GLYPHS =
    ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼' +
    ' !"#$%&\'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~⌂' +
    'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
    'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
if ([...GLYPHS].length !== 256) throw new Error('the glyph table needs 256 glyphs');
const glyphOf = [...GLYPHS];
export const CP437_GLYPHS = glyphOf;

function rowOfRunner(line) {
    let text = '';
    const body = line.slice(1, -1);
    for (let i = 0; i < body.length; ++i) {
        if (body[i] === '\\' && body[i + 1] === 'x') {
            text += glyphOf[parseInt(body.slice(i + 2, i + 4), 16)];
            i += 3;
        } else {
            text += glyphOf[body.charCodeAt(i)];
        }
    }
    return text;
}

// The runner's frames for a key script: frames[n] is the screen after n keys (rows as the page
// shows them, the visible cursor), and how the script ended.
export function runnerFrames(runner, script) {
    return framesOf(execFileSync(runner, ['-'], {input: script, encoding: 'latin1', maxBuffer: 1 << 28}));
}

// The frames in the runner's output (and in that of tools that write frames as it does).
export function framesOf(output) {
    const lines = output.split('\n');
    const frames = [];
    let exit = null;
    for (let i = 0; i < lines.length; ++i) {
        const line = lines[i];
        if (line.startsWith('key ')) {
            const rows = lines.slice(i + 1, i + 26).map(rowOfRunner);
            const [, row, column] = lines[i + 26].split(' ').map(Number);
            frames[Number(line.slice(4))] = {rows, cursor: [row, Math.min(column, 80)]};
            i += 26;
        } else if (line.startsWith('exit ')) {
            exit = line.slice(5);
        }
    }
    return {frames, exit};
}

// ---- Key scripts played in the browser ----

// The game's keys by name, written at build time from the game's own table (console/key_names) into
// the file QUELLIX_KEY_NAMES names: each key's name, a character key's byte, and the key pressed
// alone ("base") with the modifiers that make it.
let gameKeys = null;
function keysOfTheGame() {
    if (gameKeys) return gameKeys;
    const file = process.env.QUELLIX_KEY_NAMES;
    if (!file || !fs.existsSync(file)) throw new Error(`no key names: QUELLIX_KEY_NAMES=${file} (the native build writes them)`);
    const {keys} = JSON.parse(fs.readFileSync(file, 'utf8'));
    gameKeys = {byName: new Map(keys.map((key) => [key.name, key])), byByte: new Map()};
    for (const key of keys) if ('byte' in key) gameKeys.byByte.set(key.byte, key);
    return gameKeys;
}

// The browser's keys for the game's keys pressed alone, where their names differ or are no character.
const BROWSER_KEYS = {
    Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', Home: 'Home', End: 'End',
    PageUp: 'PageUp', PageDown: 'PageDown', Insert: 'Insert', Delete: 'Delete', Enter: 'Enter', Tab: 'Tab',
    Backspace: 'Backspace', Esc: 'Escape', Space: 'Space', Break: 'Pause',
};
const MODIFIER_KEYS = {Shift: 'Shift', Ctrl: 'Control', Alt: 'Alt'};

function keyOfCharacter(c) {
    if (/[a-z]/.test(c)) return 'Key' + c.toUpperCase();
    if (/[A-Z]/.test(c)) return 'Shift+Key' + c;
    if (/[0-9]/.test(c)) return 'Digit' + c;
    if (c === ' ') return 'Space';
    return c; // punctuation: puppeteer knows the US layout's keys by their characters
}

// The browser key press of a game key: a chord such as "Control+KeyR", or the character to send
// as text (a byte beyond ASCII).
function browserKeyOf(key) {
    if (!key.base) throw new Error('no browser key for the game key ' + key.name);
    let press = BROWSER_KEYS[key.base];
    if (!press && /^F\d+$/.test(key.base)) press = key.base;
    if (!press && key.base.length === 1) press = keyOfCharacter(key.base);
    if (!press) {
        if (key.modifiers.length || !('byte' in key)) throw new Error('no browser key for the game key ' + key.name);
        return {text: glyphOf[key.byte]};
    }
    return {chord: key.modifiers.map((held) => MODIFIER_KEYS[held] + '+').join('') + press};
}

// The browser keys of one line of a key script (tests/support/key_script.hpp): a list of chords
// such as "Control+KeyR", or characters to send as text (beyond ASCII).
export function keysOfScriptLine(line) {
    if (line === '' || line.startsWith('#') || line === 'pause' || line.startsWith('clock ') || line.startsWith('step ')) return [];
    if (line.startsWith('type ')) {
        return [...line.slice(5)].map((c) => (c.charCodeAt(0) < 128 ? {chord: keyOfCharacter(c)} : {text: c}));
    }
    const {byName, byByte} = keysOfTheGame();
    const key = /^\d+$/.test(line) ? byByte.get(Number(line)) : byName.get(line);
    if (!key || (!/^\d+$/.test(line) && 'byte' in key)) throw new Error('no browser key for the script line: ' + line);
    return [browserKeyOf(key)];
}

export async function pressChord(page, chord) {
    const parts = chord.split('+');
    // "Shift++" and the like never occur; a lone "+" is the plus key.
    const key = parts.pop() || '+';
    for (const modifier of parts) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
}

export async function sendKey(page, key) {
    if (key.chord) await pressChord(page, key.chord);
    else await page.keyboard.sendCharacter(key.text);
}

// The time of day of a script's clock line, or the runner's default.
export function clockOf(script) {
    const match = /^clock (\d\d):(\d\d):(\d\d)\.(\d\d)$/m.exec(script);
    const [hours, minutes, seconds, hundredths] = match ? match.slice(1).map(Number) : [12, 34, 56, 78];
    return {hours, minutes, seconds, hundredths};
}

// ---- Checking ----

let failures = 0;
export function check(condition, message) {
    if (!condition) {
        ++failures;
        console.error('FAIL: ' + message);
    }
    return condition;
}
export function checkEqual(actual, expected, message) {
    return check(JSON.stringify(actual) === JSON.stringify(expected),
        `${message}\n    got:      ${JSON.stringify(actual)}\n    expected: ${JSON.stringify(expected)}`);
}
// The page's screen against a runner frame: each row, then the cursor.
export function checkScreen(screen, frame, label) {
    if (!checkEqual(screen.children, 25, `${label}: #screen has 25 children`)) return false;
    let same = true;
    for (let row = 0; row < 25; ++row) {
        same = checkEqual(screen.rows[row], frame.rows[row], `${label}: row ${row + 1}`) && same;
        if (!same) break; // the first row that differs says enough
    }
    return checkEqual(screen.cursor, frame.cursor, `${label}: cursor (row, column)`) && same;
}
export function failureCount() {
    return failures;
}

// Runs the case `name` of `cases` (an object of async functions), then `errors()`, the console
// errors of the page last watched, must be none; `close()` ends the browser and the server whatever
// happened. Prints the outcome under `label` and exits with it.
export async function runCase(cases, name, {label = name, errors, close}) {
    try {
        if (!cases[name]) throw new Error(`no case ${name}; cases: ${Object.keys(cases).join(' ')}`);
        await cases[name]();
        checkEqual(errors(), [], 'errors in the page\'s console');
    } catch (error) {
        check(false, `${label}: ${error.stack || error}`);
    } finally {
        await close();
    }
    console.log(failures ? `${label}: ${failures} failures` : `${label}: passed`);
    process.exit(failures ? 1 : 0);
}
