// The built static site as servers get it (make_site.cmake), and web/serve_site.py serving it.
//
//   node site_test.mjs SITE_DIR SERVE_SCRIPT
//
// - every file has a .gz and a .br beside it that decompress to it (the .gz without a name or a
//   time in it, so that builds are reproducible), and no .gz or .br lacks its file;
// - scripts, ES modules, style sheets, WebAssembly and fonts are named NAME.DIGEST.EXT after the
//   SHA-256 of their content; index.html, the service worker, the manifest and the icons are not;
// - no built file refers to a file by a name the site does not have (an unhashed name above all),
//   and the service worker's list is exactly the site's files;
// - serve_site.py sends the .br or .gz that Accept-Encoding allows, with cache headers by name.
// Exit 77: node's site is not built (skipped), except in CI (CI=true), where it fails.
import {spawn} from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import {check, checkEqual, failureCount} from './page_rig.mjs';

const [siteDir, serveScript] = process.argv.slice(2);
if (!fs.existsSync(path.join(siteDir, 'index.html'))) {
    if (process.env.CI === 'true') {
        console.error(`FAIL: no site in ${siteDir} (make web), and CI needs it`);
        process.exit(1);
    }
    console.log(`skipped: no site in ${siteDir} (make web)`);
    process.exit(77);
}

const HASHED_TYPES = ['js', 'mjs', 'css', 'wasm', 'woff2'];
const TEXT_TYPES = ['html', 'js', 'mjs', 'css', 'json'];
const ENTRY_POINTS = ['index.html', 'sw.js', 'manifest.json', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const DIGEST = /^(.+)\.([0-9a-f]{12})\.([A-Za-z0-9]+)$/;
const extension = (name) => path.extname(name).slice(1);

const all = fs.readdirSync(siteDir, {recursive: true})
    .filter((name) => fs.statSync(path.join(siteDir, name)).isFile()).map((name) => name.split(path.sep).join('/')).sort();
const files = all.filter((name) => !/\.(gz|br)$/.test(name));
const read = (name) => fs.readFileSync(path.join(siteDir, name));
check(files.length >= 8, `the site has its files (${files})`);

// ---- Precompressed copies ----
for (const name of files) {
    const data = read(name);
    for (const [suffix, decompress] of [['.gz', zlib.gunzipSync], ['.br', zlib.brotliDecompressSync]]) {
        if (!check(all.includes(name + suffix), `${name}${suffix} is there`)) continue;
        let decompressed = null;
        try {
            decompressed = decompress(read(name + suffix));
        } catch (error) {
            check(false, `${name}${suffix} decompresses (${error.message})`);
            continue;
        }
        check(decompressed.equals(data), `${name}${suffix} decompresses to ${name}`);
    }
    const mode = fs.statSync(path.join(siteDir, name)).mode & 0o444;
    for (const suffix of ['.gz', '.br']) {
        const copy = path.join(siteDir, name + suffix);
        if (fs.existsSync(copy)) {
            checkEqual((fs.statSync(copy).mode & 0o444).toString(8), mode.toString(8), `${name}${suffix} is readable by whom ${name} is`);
        }
    }
    const gz = read(name + '.gz');
    check(gz.length >= 10 && (gz[3] & 0x08) === 0 && gz.readUInt32LE(4) === 0, `${name}.gz holds no file name or time (gzip -n)`);
}
for (const name of all.filter((file) => /\.(gz|br)$/.test(file))) {
    check(files.includes(name.slice(0, -3)), `${name} has its file`);
}

// ---- Names after content ----
const unhashed = new Map(); // source name -> built name
for (const name of files) {
    const match = DIGEST.exec(path.basename(name));
    const cacheable = HASHED_TYPES.includes(extension(name)) && !ENTRY_POINTS.includes(name);
    if (cacheable) {
        if (!check(match, `${name} is named after its content (NAME.DIGEST.EXT)`)) continue;
        const digest = crypto.createHash('sha256').update(read(name)).digest('hex').slice(0, 12);
        checkEqual(match[2], digest, `${name}: the digest in the name is its content's`);
        unhashed.set(path.posix.join(path.posix.dirname(name), `${match[1]}.${match[3]}`), name);
    } else {
        check(!match, `${name} keeps its name`);
    }
}
for (const name of ENTRY_POINTS) check(files.includes(name), `${name} is there under its own name`);
for (const name of ['quellix.wasm', 'main.mjs', 'fonts/vga9x16.woff2']) {
    check(unhashed.has(name), `${name} is there, named after its content`);
}
// What the first load fetches is few files: the game's module loader is in main.mjs, the style
// sheet in index.html, the icon it names a data: URL.
for (const name of ['quellix.js', 'quellix.css']) check(!unhashed.has(name), `${name} is no file of its own`);

// ---- References ----
// A file name in quotes or url(...), as make_site.cmake rewrites them (a name in plain parentheses,
// as a comment names a module, is none).
const REFERENCE = /(?:["'`]|url\()(?:\.\/)?((?:\.\.\/)*[A-Za-z0-9_-][A-Za-z0-9_./-]*\.(?:js|mjs|css|wasm|woff2|json|png|svg|html))(?=["'`)?#])/g;
let references = 0;
for (const name of files.filter((file) => TEXT_TYPES.includes(extension(file)))) {
    const text = read(name).toString('utf8');
    const folder = path.posix.dirname(name);
    for (const [, reference] of text.matchAll(REFERENCE)) {
        const target = path.posix.normalize(path.posix.join(folder, reference));
        ++references;
        check(!unhashed.has(target), `${name} refers to ${reference}, not to its name after content (${unhashed.get(target)})`);
        if (HASHED_TYPES.includes(extension(target)) || ENTRY_POINTS.includes(target)) {
            check(files.includes(target), `${name} refers to ${reference}, which the site has`);
        }
    }
}
check(references >= 8, `the site's files refer to each other (${references} references found)`);
const html = read('index.html').toString('utf8');
for (const name of ['quellix.wasm', 'main.mjs', 'fonts/vga9x16.woff2']) {
    check(html.includes(unhashed.get(name)), `index.html refers to ${unhashed.get(name)}`);
}
check(/<style>@font-face\{[^<]*url\(fonts\/vga9x16\.[0-9a-f]{12}\.woff2\)/.test(html), 'index.html holds the style sheet, its font by its name after content');
check(!/rel="stylesheet"/.test(html), 'index.html links no style sheet');
check(/<link rel="icon" href="data:image\/svg\+xml,%3Csvg [^"]*%3C\/svg%3E"/.test(html), 'index.html names the icon as a data: URL');
check(/globalThis\.createQuellix=/.test(read(unhashed.get('main.mjs')).toString('utf8')), 'main.mjs holds the game\'s module loader');
// The modules index.html preloads are exactly those the page's module imports, at any depth: one
// left out would be fetched only after the module that imports it, one too many for nothing.
// (The page's inline script starts it: a call with "main.….mjs" and true (!0, minified); imports
// anywhere in a line, as minified modules have them.)
const moduleEntry = /["']((?:\.\/)?main\.[0-9a-f]{12}\.mjs)["'],\s*(?:true|!0)/.exec(html);
if (check(moduleEntry, 'index.html starts the page\'s module')) {
    const imported = new Set();
    const visit = (name) => {
        if (imported.has(name) || !files.includes(name)) return;
        imported.add(name);
        const source = read(name).toString('utf8');
        for (const [, target] of source.matchAll(/\bimport\s*(?:[\w$*{}\s,]+?\s*from\s*)?['"]\.\/([^'"]+)['"]/g)) visit(target);
    };
    visit(moduleEntry[1]);
    // The page's modules are one file (make_site.cmake bundles them): it imports nothing.
    checkEqual([...imported], [moduleEntry[1]], 'the page\'s modules are one file, which imports no other');
    const preloaded = [...html.matchAll(/<link rel="modulepreload" href="([^"]+)">/g)].map(([, href]) => href);
    checkEqual(preloaded.slice().sort(), [...imported].sort(), 'index.html preloads every module the page imports, and no other');
    checkEqual(preloaded.length, new Set(preloaded).size, 'no module is preloaded twice');
}

const worker = read('sw.js').toString('utf8');
const listed = /const FILES = (\[.*\]);/.exec(worker);
if (check(listed, 'sw.js has its list of files')) {
    checkEqual(JSON.parse(listed[1]).sort(), ['./', ...files.filter((name) => name !== 'sw.js')].sort(),
        "the service worker's list is the site's files");
}
check(/const CACHE = 'quellix-[0-9a-f]{16}';/.test(worker), 'the service worker names its cache after the build');

// ---- serve_site.py ----
const server = spawn('python3', [serveScript, '--port', '0', siteDir], {stdio: ['ignore', 'pipe', 'pipe']});
let log = '';
server.stderr.on('data', (data) => { log += data; });
const origin = await new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`serve_site.py did not start: ${out}${log}`)), 30000);
    server.stdout.on('data', (data) => {
        out += data;
        const match = /http:\/\/[^ ]+\//.exec(out);
        if (match) {
            clearTimeout(timer);
            resolve(match[0]);
        }
    });
    server.on('exit', (code) => reject(new Error(`serve_site.py ended (${code}): ${log}`)));
});

function get(name, headers) {
    return new Promise((resolve, reject) => {
        http.get(new URL(name, origin), {headers}, (response) => {
            const chunks = [];
            response.on('data', (chunk) => chunks.push(chunk));
            response.on('end', () => resolve({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
        }).on('error', reject);
    });
}

const IMMUTABLE = 'public, max-age=31536000, immutable';
const wasm = unhashed.get('quellix.wasm');
const cases = [
    // label, path, Accept-Encoding, the file whose bytes come back, Content-Encoding, Cache-Control, Content-Type
    ['wasm, br and gzip taken', wasm, 'gzip, deflate, br', wasm + '.br', 'br', IMMUTABLE, 'application/wasm'],
    ['wasm, gzip only', wasm, 'gzip', wasm + '.gz', 'gzip', IMMUTABLE, 'application/wasm'],
    ['wasm, br refused by q=0', wasm, 'br;q=0, gzip;q=0.5', wasm + '.gz', 'gzip', IMMUTABLE, 'application/wasm'],
    ['wasm, no Accept-Encoding', wasm, null, wasm, undefined, IMMUTABLE, 'application/wasm'],
    ['the font', unhashed.get('fonts/vga9x16.woff2'), 'br', unhashed.get('fonts/vga9x16.woff2') + '.br', 'br', IMMUTABLE, 'font/woff2'],
    ['the page\'s script', unhashed.get('main.mjs'), 'gzip, br', unhashed.get('main.mjs') + '.br', 'br', IMMUTABLE, 'text/javascript; charset=utf-8'],
    ['the page at /', '', 'gzip, br', 'index.html.br', 'br', 'no-cache', 'text/html; charset=utf-8'],
    ['the service worker', 'sw.js', 'gzip', 'sw.js.gz', 'gzip', 'no-cache', 'text/javascript; charset=utf-8'],
    ['the manifest', 'manifest.json', 'identity', 'manifest.json', undefined, 'no-cache', 'application/json'],
];
for (const [label, name, accept, expected, encoding, cache, type] of cases) {
    const response = await get(name, accept === null ? {} : {'accept-encoding': accept});
    checkEqual(response.status, 200, `${label}: status`);
    checkEqual(response.headers['content-encoding'], encoding, `${label}: Content-Encoding`);
    checkEqual(response.headers['cache-control'], cache, `${label}: Cache-Control`);
    checkEqual(response.headers['content-type'], type, `${label}: Content-Type`);
    checkEqual(response.headers.vary, 'Accept-Encoding', `${label}: Vary`);
    check(response.body.equals(read(expected)), `${label}: the bytes of ${expected}`);
}
const first = await get('index.html', {'accept-encoding': 'br'});
checkEqual((await get('index.html', {'accept-encoding': 'br', 'if-none-match': first.headers.etag})).status, 304, 'index.html revalidated (ETag)');
for (const name of ['nothing.js', '../site_test.mjs', '%2e%2e/%2e%2e/etc/passwd', 'index.html%00.br']) {
    checkEqual((await get(name, {})).status, 404, `${name}: not found`);
}
server.kill();

const failures = failureCount();
console.log(failures ? `site: ${failures} failures` : 'site: passed');
process.exit(failures ? 1 : 0);
