// The figures and pictures of the page on phones and a tablet (doc/figures.md, doc/phone/): the row
// height in CSS px of the status page, the map and the shop of a new game, the view's columns and
// the rows in view, at each size; with the shift of the controls (and of the screen's rows) as the
// view changes. In headless Chromium, touch and device scale as given.
//
//   node tests/web/tools/phone_figures.mjs [SITE_DIR] [PICTURES_DIR]
//       (defaults: build-web/site, doc/phone; a picture is written only where PICTURES below names one)
import path from 'node:path';

const here = path.dirname(new URL(import.meta.url).pathname);
const {launch, serve, untilSettled, freezeClock, clockOf} = await import(path.join(here, '..', 'page_rig.mjs'));
const siteDir = process.argv[2] || 'build-web/site';
const pictures = process.argv[3] || 'doc/phone';

const SIZES = [[390, 844, 3], [390, 450, 3], [844, 390, 3], [844, 200, 3], [820, 1180, 2]];
// The pages, each from the status page of a new game ("normal"): the keys there, and back.
const PAGES = [['status', '', ''], ['map', '0\n', 'xy'], ['shop', '7\n', '13\n']];
const PICTURES = new Set(['status 390x844', 'map 390x844', 'shop 390x844', 'status 390x450', 'status 844x200', 'status 844x390', 'status 820x1180']);

const server = await serve(siteDir);
const browser = await launch();
const lines = [];
// The page at a size, from a new game's status page.
async function open(width, height, ratio) {
    // A context of its own: no game kept by an earlier page, so no offer to go on with it.
    const page = await (await browser.createBrowserContext()).newPage();
    await page.setViewport({width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true});
    await freezeClock(page, clockOf(''));
    await page.evaluateOnNewDocument(() => {
        window.quellixShifts = [];
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) {
                for (const source of entry.sources) {
                    const row = source.node !== null && source.node.parentNode === document.getElementById('screen');
                    window.quellixShifts.push({value: entry.value, row});
                }
            }
        }).observe({type: 'layout-shift', buffered: true});
    });
    await page.goto(server.url);
    await untilSettled(page);
    await page.keyboard.type('normal\n');
    await untilSettled(page);
    await page.addStyleTag({content: '#cursor { animation: none !important; }'});
    return page;
}
// The pictures, each on a page of its own: a screenshot resizes the window for a moment, which
// would count among the layout shifts measured.
const shots = [];
for (const [width, height, ratio] of SIZES) {
    const page = await open(width, height, ratio);
    const row = [];
    for (const [name, there, back] of PAGES) {
        for (const key of there) await page.keyboard.type(key);
        await untilSettled(page);
        const shown = await page.evaluate(() => {
            const data = document.documentElement.dataset;
            return {cell: data.cell, columns: data.columns, rows: data.rows, height: Number(data.cell.split('x')[1]) / window.devicePixelRatio};
        });
        row.push(`${name} ${shown.height.toFixed(2)} px (${shown.columns} columns, rows ${shown.rows})`);
        const label = `${name} ${width}x${height}`;
        if (PICTURES.has(label)) shots.push([path.join(pictures, `${name}_${width}x${height}.png`), there]);
        for (const key of back) {
            await page.keyboard.type(key);
            await untilSettled(page);
        }
    }
    const shifts = await page.evaluate(() => window.quellixShifts);
    const controls = shifts.filter((shift) => !shift.row).length;
    lines.push(`${width}x${height} at ${ratio}: ${row.join(', ')}; layout shifts: ${controls} but the screen's rows', ` +
        `${shifts.length - controls} of the rows (the largest ${Math.max(0, ...shifts.map((shift) => shift.value)).toFixed(3)})`);
    await page.browserContext().close();
    for (const [file, keys] of shots.splice(0)) {
        const pictured = await open(width, height, ratio);
        for (const key of keys) await pictured.keyboard.type(key);
        await untilSettled(pictured);
        await pictured.screenshot({path: file});
        await pictured.browserContext().close();
    }
}
console.log(lines.join('\n'));
await browser.close();
await server.stop();
