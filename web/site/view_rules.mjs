// How many columns the screen needs shown, frame by frame (the narrow views, layout.mjs): the
// least of the views' widths (40, 48, 80) that holds everything printed and the cursor (the map
// and the legend's row take 80, the shop's price list 46, the mode page's question 41, an answer
// as far as it is typed); once a view is wider, it stays so until the page moves on, so that an
// answer edited back and forth across a view's edge never has the view jump in the middle of a word.
import {VIEWS} from './layout.mjs';

/**
 * The columns a row's text reaches: its last printed character's.
 * @param {string} text
 */
export const extentOf = (text) => text.trimEnd().length;

/**
 * The columns of the view for the next frame.
 * @param {{shown: number, extent: number, cursorColumn: number, movedOn: boolean}} frame
 * `shown`: the view's columns now; `extent`: the columns the rows' printed characters reach;
 * `movedOn`: the frame changed a row other than the cursor's, or the cursor left its row, or the
 * game took an Enter since the last frame (not an answer being edited).
 * @returns {number} one of VIEWS
 */
export function columnsNext({shown, extent, cursorColumn, movedOn}) {
    const needed = Math.max(extent, cursorColumn);
    const least = VIEWS.find((columns) => columns >= needed) ?? VIEWS[VIEWS.length - 1];
    return movedOn ? least : Math.max(least, shown);
}
