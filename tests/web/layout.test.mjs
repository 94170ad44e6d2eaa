// The screen's layout apart from the page (web/site/layout.mjs and view_rules.mjs): which view a
// window gets (80 columns, or the narrow views of 40 and 48 on a phone in portrait), the rows shown
// with an on-screen keyboard open, and which view each frame needs.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {VIEWS, createLayout, firstRowOf, leastCellOf, planOf} from '../../web/site/layout.mjs';
import {columnsNext, extentOf} from '../../web/site/view_rules.mjs';

const plan = (width, height, ratio, needed, {narrowAllowed = true, cursorRow = 22, vga = false} = {}) =>
    planOf({width, height, ratio, vga, narrowAllowed, needed, cursorRow});
// What a plan shows: columns, the cell, the rows shown, the row height in CSS px.
const shown = (p, ratio) => [p.columns, `${p.cell.width}x${p.cell.height}`, `${p.first}-${p.first + p.shown - 1}`, +(p.cell.height / ratio).toFixed(2)];

test('the view of each window: the narrow ones where 80 columns would be small and they are taller, a window of rows where the rows would be unreadable', () => {
    const cases = [
        // width, height, ratio, needed columns: columns, cell, rows shown, row height (CSS px)
        [390, 844, 3, 40, [40, '27x48', '1-25', 16]],     // a phone in portrait: the status page, the VGA's cell three times
        [390, 844, 3, 48, [48, '24x43', '1-25', 14.33]],  // the shop's price list
        [390, 844, 3, 80, [80, '14x25', '1-25', 8.33]],   // the map
        [390, 450, 3, 40, [40, '26x46', '1-25', 15.33]],  // the keyboard open: all 25 rows still readable
        [390, 450, 3, 80, [80, '14x25', '1-25', 8.33]],   // 80 columns cannot have rows of 12 px in 390
        [844, 390, 3, 40, [80, '22x39', '1-25', 13]],     // landscape: 40 columns would be no taller
        [844, 200, 3, 40, [80, '17x30', '9-22', 10]],     // landscape, the keyboard open: 14 rows ending at the cursor's
        [820, 1180, 2, 40, [80, '20x36', '1-25', 18]],    // a tablet: 80 columns readable
        [1280, 800, 1, 40, [80, '15x27', '1-25', 27]],
    ];
    for (const [width, height, ratio, needed, expected] of cases) {
        assert.deepEqual(shown(plan(width, height, ratio, needed), ratio), expected, `${width}x${height} at ${ratio}, ${needed} needed`);
    }
    assert.deepEqual(shown(plan(390, 844, 3, 40, {narrowAllowed: false}), 3), [80, '14x25', '1-25', 8.33], '80 columns always');
    assert.deepEqual(shown(plan(390, 844, 3, 40, {vga: true}), 3), [40, '29x70', '1-25', 23.33], 'the 4:3 shape');
});

test('the stage is the tallest view\'s in portrait, so that the controls below it stay put; a narrow view clips the rest of the rows', () => {
    for (const [width, height] of [[390, 844], [390, 450]]) {
        const stages = VIEWS.map((needed) => plan(width, height, 3, needed).stage);
        assert.deepEqual(stages, VIEWS.map(() => stages[0]), `${width}x${height}: ${stages}`);
        assert.equal(stages[0], 25 * plan(width, height, 3, 40).cell.height);
        for (const needed of VIEWS) {
            const p = plan(width, height, 3, needed);
            const right = p.left + p.columns * p.cell.width;
            assert.ok(right <= width * 3 && p.top >= 0 && p.top + 25 * p.cell.height <= p.stage, `${width}x${height}, ${needed}: in the stage`);
            assert.equal(p.clipRight, p.columns === 80 ? 0 : width * 3 - right, `${width}x${height}, ${needed}: the clip at the view's edge`);
        }
    }
    const alone = plan(390, 844, 3, 40, {narrowAllowed: false});
    assert.equal(alone.stage, 25 * alone.cell.height, '80 columns always: the stage the 80 columns\'');
    // A window of rows: the stage its rows, the first shown at the stage's top.
    const cut = plan(844, 200, 3, 80, {cursorRow: 12});
    assert.deepEqual([cut.stage, cut.top, cut.first, cut.shown], [14 * 30, 0, 1, 14]);
});

test('a window of rows ends at the cursor\'s row, within the screen', () => {
    const cases = [[14, 1, 1], [14, 14, 1], [14, 15, 2], [14, 22, 9], [14, 25, 12], [25, 25, 1], [1, 7, 7]];
    for (const [rows, cursorRow, first] of cases) assert.equal(firstRowOf(rows, cursorRow), first, `${rows} rows, the cursor on ${cursorRow}`);
});

test('the least readable cell: as near 9:16 (or 5:12) as whole pixels allow, none wider than the room', () => {
    assert.deepEqual(leastCellOf(30, 100, false), {width: 17, height: 30});
    assert.deepEqual(leastCellOf(36, 100, false), {width: 20, height: 36});
    assert.deepEqual(leastCellOf(30, 100, true), {width: 13, height: 30});
    assert.equal(leastCellOf(36, 19, false), null);
});

test('each frame\'s view: the least that holds what is printed and the cursor, wider until the page moves on', () => {
    assert.deepEqual(['', '   ', 'Credits: 1200   ', 'x'.repeat(80)].map(extentOf), [0, 0, 13, 80]);
    const cases = [
        // shown, extent, cursor column, moved on: next
        [40, 20, 3, true, 40],    // the status page
        [40, 46, 3, true, 48],    // the shop
        [80, 80, 1, true, 80],    // the map
        [80, 20, 3, true, 40],    // the map gone: the next page
        [40, 40, 41, false, 48],  // an answer typed past column 40: the cursor there
        [48, 49, 50, false, 80],  // and past 48
        [80, 40, 41, false, 80],  // edited back: still 80 while on the answer's row
        [80, 40, 40, false, 80],
        [80, 40, 3, true, 40],    // the answer taken, the next page
        [48, 41, 42, true, 48],   // a new line that needs 48
    ];
    for (const [before, extent, cursorColumn, movedOn, next] of cases) {
        assert.equal(columnsNext({shown: before, extent, cursorColumn, movedOn}), next, JSON.stringify({before, extent, cursorColumn, movedOn}));
    }
});

test('the layout changes the view from what the screen needs, without measuring the window again', () => {
    const properties = new Map();
    let measured = 0;
    const root = {get clientWidth() { ++measured; return 390; }, style: {setProperty: (name, value) => properties.set(name, value)}, dataset: {}};
    const page = {
        document: {documentElement: root}, devicePixelRatio: 3, innerWidth: 390, innerHeight: 844, visualViewport: null,
        addEventListener: () => {},
    };
    let narrow = true;
    const layout = createLayout(page, () => false, () => narrow);
    layout.apply();
    assert.deepEqual([root.dataset.columns, root.dataset.cell, properties.get('--columns'), properties.get('--clip-right')], ['40', '27x48', '40', '15px']);
    const stage = properties.get('--stage-h');
    assert.equal(layout.view(40, 9), false, 'the same view: nothing written');
    assert.equal(layout.view(80, 9), true);
    assert.deepEqual([root.dataset.columns, root.dataset.cell, properties.get('--clip-right'), properties.get('--stage-h')], ['80', '14x25', '0px', stage]);
    assert.equal(measured, 1, 'the window measured once');
    narrow = false;
    layout.view(40, 9);
    assert.equal(root.dataset.columns, '80', '80 columns always');
    narrow = true;
    page.innerHeight = 200;
    page.innerWidth = 844;
    root.dataset.narrowable = '';
    Object.defineProperty(root, 'clientWidth', {get: () => 844});
    layout.apply();
    assert.deepEqual([root.dataset.rows, root.dataset.narrowable], ['1-14', 'false']);
    assert.equal(layout.view(40, 20), true, 'the cursor below the window: the rows follow it');
    assert.deepEqual([root.dataset.rows, properties.get('--grid-y')], ['7-20', -6 * 30 + 'px']);
});
