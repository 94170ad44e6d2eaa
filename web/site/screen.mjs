// The screen: 25 rows of 80 characters in #screen, the cursor, and the cell size (whole device
// pixels, worked out by layout.mjs) kept up with the window.
//
// What tests rely on, on #screen: 25 children holding the rows' 80 characters; data-cursor-row and
// data-cursor-column (1 to 25, 1 to 80); data-waiting ("true" while the game waits for a key);
// data-bells (bells sounded so far); data-ended (empty while the game runs, then its exit status);
// data-mode ("play", or "replay" while a replay file is shown); data-games (the games and replays
// started so far); data-load ("loading" while the game's module loads, then "ready", or "failed"
// when it cannot be loaded).
import {BLANK_ROW, COLUMNS, ROWS} from './announce.mjs';
import {columnsNext, extentOf} from './view_rules.mjs';

// `screen`: #screen, `frame`: what holds it, `cursorParts`: the elements placed at the cursor (#cursor,
// #typing); `layout`: the layout the head's script made (layout.mjs), which set the size before the
// first paint.
export function createScreen({screen, frame, cursorParts, layout}) {
    // The rows index.html holds (a new game's first page, or blank ones), or blank rows made here.
    const rows = [...screen.children];
    if (rows.length !== ROWS || rows.some((row) => row.tagName !== 'DIV' || row.textContent.length !== COLUMNS)) {
        screen.replaceChildren();
        rows.length = 0;
        for (let row = 0; row < ROWS; ++row) {
            const element = document.createElement('div');
            element.textContent = BLANK_ROW;
            screen.appendChild(element);
            rows.push(element);
        }
    }
    const shownRows = rows.map((row) => row.textContent);
    // The columns each row's printed characters reach, and those the view needs (view_rules.mjs).
    const extents = shownRows.map(extentOf);
    let columns = 80;
    let bells = 0;
    let games = 0;

    // A row's text, as one text node: the VGA font has every glyph of code page 437, all of one
    // advance, so a row is 80 cells with nothing between them (boxes of their own, drawn and clipped
    // apart, would show seams once the row is stretched to whole pixels).
    function drawRow(index, text) {
        // The row's one text node takes the new text: no node made or dropped.
        const element = rows[index];
        const only = element.firstChild;
        if (only !== null && only === element.lastChild && only.nodeType === Node.TEXT_NODE) only.data = text;
        else element.textContent = text;
    }

    // The cursor's place goes to the two elements that use it, and only what moved: set on an
    // element above the rows, it would have the style of every row worked out again.
    let shownRow = Number(screen.dataset.cursorRow) || 1, shownColumn = Number(screen.dataset.cursorColumn) || 1;
    // The view for what the screen shows (layout.mjs): all 80 columns or the left 40 or 48, the
    // rows about the cursor where only some fit. `answered`: the game took an Enter since the last
    // present.
    let answered = false;
    function showView(movedOn) {
        columns = columnsNext({shown: columns, extent: Math.max(...extents), cursorColumn: shownColumn, movedOn});
        layout.view(columns, shownRow);
    }
    showView(true);
    function placeCursor(row, column) {
        if (row !== shownRow) {
            const text = String(row);
            screen.dataset.cursorRow = text;
            for (const part of cursorParts) part.style.setProperty('--row', text);
            shownRow = row;
        }
        if (column !== shownColumn) {
            const text = String(column);
            screen.dataset.cursorColumn = text;
            for (const part of cursorParts) part.style.setProperty('--column', text);
            shownColumn = column;
        }
    }

    // The cell size (the layout, which set it before the first paint): again on every resize of
    // the window or of what an on-screen keyboard leaves visible, and with another font's advance if
    // the VGA font (0.5625 em, which the layout knows) could not be had.
    const vgaFontLoaded = () => [...document.fonts].some((face) => face.family.replace(/["']/g, '') === 'Quellix VGA' && face.status === 'loaded');
    function measureFont() {
        if (vgaFontLoaded()) return;
        const probe = document.createElement('span');
        probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px';
        probe.textContent = '0'.repeat(COLUMNS);
        frame.appendChild(probe);
        const width = probe.getBoundingClientRect().width;
        probe.remove();
        if (width > 0) layout.advanceEm = width / COLUMNS / 100;
        fit();
    }
    function fit() {
        layout.apply();
        for (const listener of resized) listener();
    }
    const resized = [];
    // Done already, unless the window changed since (a layout forced now would cost a whole one).
    if (layout.stale()) fit();
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    if (document.fonts && document.fonts.ready) document.fonts.ready.then(measureFont);

    return {
        // The rows' texts as shown.
        rows: shownRows,
        // The rows flagged in changedRows (bit r-1 for row r) from glyphs (25 * 80 UTF-16 units),
        // and the cursor. Answers the rows as they were before when `keepBefore`, else null.
        present(glyphs, changedRows, cursorRow, cursorColumn, keepBefore = true) {
            const before = keepBefore ? shownRows.slice() : null;
            let movedOn = cursorRow !== shownRow || answered;
            answered = false;
            for (let row = 0; row < ROWS; ++row) {
                if (!(changedRows & (1 << row))) continue;
                const text = String.fromCharCode.apply(null, glyphs.subarray(row * COLUMNS, (row + 1) * COLUMNS));
                if (text === shownRows[row]) continue;
                shownRows[row] = text;
                drawRow(row, text);
                if (row + 1 !== cursorRow) movedOn = true;
                extents[row] = extentOf(text);
            }
            placeCursor(cursorRow, cursorColumn);
            showView(movedOn);
            return before;
        },
        // The game took an Enter: the answer on the cursor's row is over, and the view needs no more
        // columns for it than the next frame shows.
        answered() { answered = true; },
        countBell() {
            ++bells;
            screen.dataset.bells = String(bells);
        },
        setWaiting(waiting) { screen.dataset.waiting = String(waiting); },
        // A game starts: in `mode` ("play" or "replay").
        begin(mode) {
            screen.dataset.ended = '';
            screen.dataset.waiting = 'false';
            screen.dataset.mode = mode;
            screen.dataset.games = String(++games);
        },
        end(status) { screen.dataset.ended = String(status); },
        // The module is ready, or cannot be had (data-load "ready", "failed").
        loaded() { screen.dataset.load = 'ready'; },
        unloadable() { screen.dataset.load = 'failed'; },
        // The size again (a new shape): at once.
        relayout: fit,
        // Calls listener after each new layout.
        onResize(listener) { resized.push(listener); },
    };
}
