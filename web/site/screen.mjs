// The screen: 25 rows of 80 characters in #screen, the cursor, and the cell size that fits the
// stage in the VGA cell's 9:16.
//
// What tests rely on, on #screen: 25 children holding the rows' 80 characters; data-cursor-row and
// data-cursor-column (1 to 25, 1 to 80); data-waiting ("true" while the game waits for a key);
// data-bells (bells sounded so far); data-ended (empty while the game runs, then its exit status);
// data-mode ("play", or "replay" while a replay file is shown).
import {BLANK_ROW, COLUMNS, ROWS} from './announce.mjs';

function printableAscii(text) {
    for (let i = 0; i < text.length; ++i) {
        const c = text.charCodeAt(i);
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

export function createScreen({screen, frame, stage}) {
    const rows = [];
    for (let row = 0; row < ROWS; ++row) {
        const element = document.createElement('div');
        element.textContent = BLANK_ROW;
        screen.appendChild(element);
        rows.push(element);
    }
    const shownRows = rows.map(() => BLANK_ROW);
    let bells = 0;

    // A row's text. Glyphs beyond ASCII each get a box of one cell, so that a glyph the font lacks,
    // drawn from another font, cannot shift the grid. The row's text stays its 80 characters.
    function drawRow(index, text) {
        const element = rows[index];
        if (printableAscii(text)) {
            const only = element.firstChild;
            if (only !== null && only === element.lastChild && only.nodeType === Node.TEXT_NODE) only.data = text;
            else element.textContent = text;
            return;
        }
        const parts = document.createDocumentFragment();
        let run = '';
        for (const c of text) {
            const code = c.charCodeAt(0);
            if (code >= 0x20 && code <= 0x7e) {
                run += c;
                continue;
            }
            if (run) parts.appendChild(document.createTextNode(run));
            run = '';
            const glyph = document.createElement('span');
            glyph.className = 'glyph';
            glyph.textContent = c;
            parts.appendChild(glyph);
        }
        if (run) parts.appendChild(document.createTextNode(run));
        element.replaceChildren(parts);
    }

    // The cursor's place goes to the two elements that use it, and only when it moves: set on an
    // element above the rows, it would have the style of every row worked out again.
    const cursorParts = [...frame.querySelectorAll('#cursor, #typing')];
    let shownRow = 1, shownColumn = 1;
    function placeCursor(row, column) {
        if (row === shownRow && column === shownColumn) return;
        screen.dataset.cursorRow = String(row);
        screen.dataset.cursorColumn = String(column);
        for (const part of cursorParts) {
            if (row !== shownRow) part.style.setProperty('--row', String(row));
            if (column !== shownColumn) part.style.setProperty('--column', String(column));
        }
        shownRow = row;
        shownColumn = column;
    }

    // The cell size: the largest that fits the stage, in the VGA cell's 9:16.
    let emPerCell = 0.6;
    function measureFont() {
        const probe = document.createElement('span');
        probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px';
        probe.textContent = '0'.repeat(COLUMNS);
        frame.appendChild(probe);
        const width = probe.getBoundingClientRect().width;
        probe.remove();
        if (width > 0) emPerCell = width / COLUMNS / 100;
    }
    function fit() {
        const style = getComputedStyle(stage);
        const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
        if (width <= 0 || height <= 0) return;
        let cellWidth = Math.min(width / COLUMNS, (height / ROWS) * 9 / 16);
        if (cellWidth >= 6) cellWidth = Math.floor(cellWidth * 4) / 4; // crisper glyphs, same proportions
        frame.style.setProperty('--cell-w', cellWidth + 'px');
        frame.style.setProperty('--cell-h', (cellWidth * 16) / 9 + 'px');
        frame.style.fontSize = cellWidth / emPerCell + 'px';
    }

    measureFont();
    fit();
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    if (document.fonts && document.fonts.ready) document.fonts.ready.then(() => { measureFont(); fit(); });

    return {
        // The rows' texts as shown.
        rows: shownRows,
        // The rows flagged in changedRows (bit r-1 for row r) from glyphs (25 * 80 UTF-16 units),
        // and the cursor. Answers the rows as they were before when `keepBefore`, else null.
        present(glyphs, changedRows, cursorRow, cursorColumn, keepBefore = true) {
            const before = keepBefore ? shownRows.slice() : null;
            for (let row = 0; row < ROWS; ++row) {
                if (!(changedRows & (1 << row))) continue;
                const text = String.fromCharCode.apply(null, glyphs.subarray(row * COLUMNS, (row + 1) * COLUMNS));
                if (text === shownRows[row]) continue;
                shownRows[row] = text;
                drawRow(row, text);
            }
            placeCursor(cursorRow, cursorColumn);
            return before;
        },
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
        },
        end(status) { screen.dataset.ended = String(status); },
    };
}
