// What the live region announces after a present (web/site/announce.mjs).
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {BLANK_ROW, COLUMNS, ROWS, announcement} from '../../web/site/announce.mjs';

const row = (text) => text.padEnd(COLUMNS);
// A screen from {row number (1 to 25): text}.
function screenOf(lines) {
    const rows = Array.from({length: ROWS}, () => BLANK_ROW);
    for (const [number, text] of Object.entries(lines)) rows[Number(number) - 1] = row(text);
    return rows;
}

test('the lines a present brought, and nothing else', () => {
    const cases = [
        {label: 'a line printed below the last', before: {1: '? n', 2: 'Yes.'}, after: {1: '? n', 2: 'Yes.', 3: 'Amour 80 / 80'},
            cursorRow: 4, spoken: 'Amour 80 / 80'},
        {label: 'a line printed at the bottom scrolls the rest up',
            before: {...Object.fromEntries(Array.from({length: 24}, (_, i) => [i + 1, `line ${i + 1}`]))},
            after: {...Object.fromEntries(Array.from({length: 23}, (_, i) => [i + 1, `line ${i + 2}`])), 24: 'new line'},
            cursorRow: 1, spoken: 'new line'},
        {label: 'a new page: its lines, blank ones left out, trailing blanks trimmed', before: {1: 'old', 5: 'older'},
            after: {1: '<0> MAP', 3: '  Amour 80 / 80   '}, cursorRow: 24, spoken: '<0> MAP\n  Amour 80 / 80'},
        {label: 'the cursor row alone changed: the echo of typing', before: {9: '? '}, after: {9: '? n'}, cursorRow: 9, spoken: ''},
        {label: 'another row alone changed', before: {9: '? '}, after: {3: 'Credits 10', 9: '? '}, cursorRow: 9, spoken: 'Credits 10'},
        {label: 'the legend row (25) changed', before: {}, after: {25: '1 Help  2 Map'}, cursorRow: 1, spoken: '1 Help  2 Map'},
        {label: 'nothing changed', before: {1: 'same'}, after: {1: 'same'}, cursorRow: 2, spoken: ''},
        {label: 'rows cleared only', before: {1: 'gone'}, after: {}, cursorRow: 5, spoken: ''},
    ];
    for (const c of cases) {
        assert.equal(announcement(screenOf(c.before), screenOf(c.after), c.cursorRow), c.spoken, c.label);
    }
});
