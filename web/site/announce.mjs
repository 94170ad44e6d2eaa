// What the live region announces to a screen reader after a present: the lines it brought. The new
// rows are matched against the old ones moved up by the scroll that fits best, and what differs is
// spoken. A change of the cursor's row alone is the echo of typing, which the player's own screen
// reader already speaks.
export const ROWS = 25;
export const COLUMNS = 80;
export const BLANK_ROW = ' '.repeat(COLUMNS);
const PRINT_ROWS = ROWS - 1; // the rows that scroll; row 25 is the legend's

// `before` and `after` are the 25 rows' texts; `cursorRow` is 1 to 25. The text to announce, its
// lines joined by line ends; empty when there is nothing to say.
export function announcement(before, after, cursorRow) {
    const shifted = (shift, row) => (row + shift < PRINT_ROWS ? before[row + shift] : BLANK_ROW);
    let bestShift = 0, bestMatches = -1;
    for (let shift = 0; shift < PRINT_ROWS; ++shift) {
        let matches = 0;
        for (let row = 0; row < PRINT_ROWS; ++row) if (after[row] === shifted(shift, row)) ++matches;
        if (matches > bestMatches) { bestMatches = matches; bestShift = shift; }
    }
    const changed = [];
    for (let row = 0; row < ROWS; ++row) {
        const old = row < PRINT_ROWS ? shifted(bestShift, row) : before[row];
        if (after[row] !== old) changed.push(row);
    }
    if (changed.length === 1 && changed[0] === cursorRow - 1) return '';
    return changed.map((row) => after[row].trimEnd()).filter((line) => line !== '').join('\n');
}
