// The screen's size, set before the first paint so that nothing moves after it (index.html's first
// script, inline/head.mjs), and again on every resize (screen.mjs calls apply). Cells are whole
// device pixels: the largest that fit the window above one row of controls, as near the VGA cell's
// 9:16 (square font pixels) as whole pixels allow, or with "4:3" switched on, as near 5:12 (the
// whole 80x25 screen in a 4:3 monitor's shape). The font's advance is 0.5625 em: each row is
// stretched (scaleX) to whole-pixel cells. Everything goes into custom properties of the root
// element, which quellix.css reads.
//
// The views of the same 80x25 screen (planOf):
// - The narrow views, on a screen too narrow for 80 readable columns (rows under 16 CSS px) where
//   40 columns give taller rows: while everything the game shows and the cursor lie in the left 40
//   columns, or 48 (the shop's price list), those columns take the width (screen.mjs tells what the
//   screen holds, view_rules.mjs which view it needs); the rows keep all 80 (selection, copy and a
//   screen reader have the whole screen), the rest only clipped from view. The stage has the height
//   of the tallest of the views, so that the controls below it stay where they are when the view
//   changes. The switch "40-column view" turns them off (80 columns always).
// - A window of rows, where what is left of the window (an on-screen keyboard open) would make
//   the rows unreadable (under 12 CSS px in portrait, 10 in landscape) but readable ones fit its
//   width: as many rows as fit, ending at the cursor's row; the whole screen again once it grows.
//
// What tests read, on the root element: data-cell (the cell in device pixels, "WxH"), data-shape
// ("square" or "vga"), data-columns (the view's: 40, 48 or 80), data-rows (those in view, "1-25"
// or a window's) and data-narrowable ("true" where the narrow views apply at this size).
export const COLUMNS = 80;
// The views' widths in columns, the narrow ones first.
export const VIEWS = [40, 48, COLUMNS];
const ROWS = 25;
const CONTROLS = 52; // the row of controls: 44 px touch targets, 4 px above and below (quellix.css)
const READABLE = 16; // CSS px: rows under this are what the 40-column view is for
const LEAST = {portrait: 12, landscape: 10}; // CSS px: the least rows worth reading with a keyboard open

/**
 * The cell in device pixels for a space of `width` by `height` device pixels, `columns` wide.
 * @param {number} width
 * @param {number} height
 * @param {boolean} vga the 4:3 shape
 * @param {number} [columns]
 * @returns {{width: number, height: number}}
 */
export function cellOf(width, height, vga, columns = COLUMNS) {
    const maxWidth = Math.max(1, Math.floor(width / columns)), maxHeight = Math.max(2, Math.floor(height / ROWS));
    if (vga) {
        for (let h = maxHeight; h > 2; --h) {
            const w = Math.round(h * 5 / 12);
            if (w <= maxWidth) return {width: Math.max(1, w), height: h};
        }
    } else {
        for (let w = maxWidth; w > 1; --w) {
            const h = Math.round(w * 16 / 9);
            if (h <= maxHeight) return {width: w, height: h};
        }
    }
    return {width: 1, height: 2};
}

/**
 * The least cell of the shape at least `height` device pixels tall, or null where it is wider
 * than `maxWidth`.
 * @param {number} height
 * @param {number} maxWidth
 * @param {boolean} vga
 * @returns {{width: number, height: number} | null}
 */
export function leastCellOf(height, maxWidth, vga) {
    let cell;
    if (vga) {
        cell = {width: Math.max(1, Math.round(height * 5 / 12)), height};
    } else {
        let w = 2;
        while (Math.round(w * 16 / 9) < height) ++w;
        cell = {width: w, height: Math.round(w * 16 / 9)};
    }
    return cell.width <= maxWidth ? cell : null;
}

/**
 * The rows shown of a window `shown` rows tall: those ending at the cursor's row, from the first.
 * @param {number} shown
 * @param {number} cursorRow 1 to 25
 * @returns {number} the first row shown, 1 to 25
 */
export function firstRowOf(shown, cursorRow) {
    return Math.min(Math.max(1, cursorRow - shown + 1), ROWS - shown + 1);
}

/**
 * The screen's place in a window of `width` by `height` CSS pixels (what an on-screen keyboard
 * leaves of it) at `ratio` device pixels to one: the view, its cell and rows, in device pixels.
 * `narrowAllowed`: the narrow views switched on; `needed`: the columns the screen needs shown
 * (one of VIEWS, view_rules.mjs); `cursorRow`: where a window of rows ends.
 * @param {{width: number, height: number, ratio: number, vga: boolean, narrowAllowed: boolean, needed: number, cursorRow: number}} window
 */
export function planOf({width, height, ratio, vga, narrowAllowed, needed, cursorRow}) {
    const border = width >= 640 && height >= 480 ? 6 : 0; // a black border, as a monitor has
    const spaceWidth = Math.floor((width - 2 * border) * ratio), spaceHeight = Math.floor((height - CONTROLS - border) * ratio);
    const portrait = height > width;
    const least = Math.ceil(LEAST[portrait ? 'portrait' : 'landscape'] * ratio);
    // A view `columns` wide: its cell, and the rows it shows. A narrow view takes the largest whole
    // multiple of the VGA's 9x16 cell where that makes readable rows: the font's pixels drawn
    // unscaled. (Chromium draws a row of full blocks scaled to some larger cells, 29x52 for one,
    // with a column of pixels a shade darker at each cell's edge.)
    const viewOf = (columns) => {
        let cell = cellOf(spaceWidth, spaceHeight, vga, columns);
        const times = Math.min(Math.floor(spaceWidth / columns / 9), Math.floor(spaceHeight / ROWS / 16));
        if (!vga && columns < COLUMNS && 16 * times >= READABLE * ratio) cell = {width: 9 * times, height: 16 * times};
        const readable = cell.height < least ? leastCellOf(least, Math.floor(spaceWidth / columns), vga) : null;
        if (!readable) return {columns, cell, shown: ROWS, first: 1};
        const shown = Math.max(1, Math.min(ROWS, Math.floor(spaceHeight / readable.height)));
        return {columns, cell: readable, shown, first: firstRowOf(shown, cursorRow)};
    };
    const views = VIEWS.map(viewOf);
    const full = views[views.length - 1];
    // The narrow views where they make the rows taller than 80 columns would, and those are small.
    const narrowable = views[0].cell.height > full.cell.height && full.cell.height < READABLE * ratio;
    const usable = views.filter((v) => v === full || narrowable && narrowAllowed && v.cell.height > full.cell.height);
    const view = usable.find((v) => v.columns >= needed) ?? full;
    const rowsHeight = (v) => v.shown * v.cell.height;
    // In portrait, or with a window of rows, the controls follow the screen (the tallest of the
    // views it may show); else the screen is centred above them.
    const stage = portrait || view.shown < ROWS
        ? Math.max(...usable.map(rowsHeight)) + 2 * Math.round(border * ratio)
        : Math.floor((height - CONTROLS) * ratio);
    const frameWidth = view.cell.width * view.columns;
    const left = Math.max(0, Math.floor((Math.floor(width * ratio) - frameWidth) / 2));
    const top = Math.max(0, Math.floor((stage - rowsHeight(view)) / 2)) - (view.first - 1) * view.cell.height;
    return {
        columns: view.columns, cell: view.cell, first: view.first, shown: view.shown, narrowable,
        left, top, stage,
        // What the stage clips beyond the view's right edge (a narrow view), in device pixels.
        clipRight: view.columns === COLUMNS ? 0 : Math.max(0, width * ratio - left - frameWidth),
    };
}

/**
 * The layout of `page` (the window): `vgaShape()` answers the shape, `narrowAllowed()` whether the
 * narrow views are switched on.
 * @param {Window} page
 * @param {() => boolean} vgaShape
 * @param {() => boolean} [narrowAllowed]
 */
export function createLayout(page, vgaShape, narrowAllowed = () => true) {
    const layout = {advanceEm: 0.5625, cell: null, plan: null, stale, apply, view};
    // Whether the window (or what an on-screen keyboard leaves of it) was resized since the last
    // apply: asking for its size would cost a layout of the whole page.
    let resized = false;
    const onResize = () => { resized = true; };
    page.addEventListener('resize', onResize);
    if (page.visualViewport) page.visualViewport.addEventListener('resize', onResize);
    function stale() { return resized; }
    // The window as last measured, and what the screen shows (view()).
    let measured = null;
    // A new game's first page (index.html holds it) and a blank screen fit the narrowest view.
    let needed = VIEWS[0], cursorRow = 1;
    const written = new Map();
    function apply() {
        resized = false;
        const root = page.document.documentElement;
        const ratio = page.devicePixelRatio || 1;
        const width = root.clientWidth || page.innerWidth;
        let height = page.innerHeight;
        // What an on-screen keyboard leaves visible (the visual viewport, unzoomed).
        const visual = page.visualViewport;
        if (visual && visual.height > 0) height = Math.min(height, visual.height * visual.scale);
        measured = {width, height, ratio};
        return write();
    }
    // What the screen shows now: the columns it needs (one of VIEWS), and the cursor's row. Answers
    // whether the layout changed; measures nothing (the window's size is the last apply's).
    function view(neededNow, cursorRowNow) {
        if (measured === null) return false;
        const before = layout.plan;
        // The same view of all the rows: the cursor's row changes nothing (most frames).
        if (neededNow === needed && before.shown === ROWS) {
            cursorRow = cursorRowNow;
            return false;
        }
        needed = neededNow;
        cursorRow = cursorRowNow;
        const after = planOf({...measured, vga: vgaShape(), narrowAllowed: narrowAllowed(), needed, cursorRow});
        if (after.columns === before.columns && after.first === before.first) return false;
        write(after);
        return true;
    }
    function write(plan = planOf({...measured, vga: vgaShape(), narrowAllowed: narrowAllowed(), needed, cursorRow})) {
        const root = page.document.documentElement;
        const {ratio} = measured;
        const {cell, left, top, stage} = plan;
        const px = (devicePixels) => devicePixels / ratio + 'px';
        // Only what changed: a property of the root has every element's style worked out again.
        const set = (name, value) => {
            if (written.get(name) === value) return;
            written.set(name, value);
            root.style.setProperty(name, value);
        };
        set('--cell-w', px(cell.width));
        set('--cell-h', px(cell.height));
        set('--columns', String(plan.columns));
        set('--frame-x', px(left));
        set('--frame-y', px(top));
        set('--stage-h', px(stage));
        set('--clip-right', px(plan.clipRight));
        // The screen's rows are laid out in device pixels and scaled down to CSS pixels as a whole,
        // from the stage's corner: every cell edge is then a whole device pixel, which lengths in
        // CSS pixels cannot be where a CSS pixel is 1/3 of them or 1.25. Browsers draw a font at a
        // size of whole pixels, with its baseline on a whole pixel (each rounding its own way),
        // which would leave a glyph a fraction of a pixel off its cell: the font's size is the least
        // multiple of 4 not below the cell's height (so that its ascent, 0.75 em, is whole too), the
        // line is raised by half of what it has beyond the cell, and the row clips the rest.
        const font = 4 * Math.ceil(cell.height / 4);
        set('--line-height', font - 2 * Math.floor((font - cell.height) / 2) + 'px');
        set('--unit', String(1 / ratio));
        set('--grid-x', left + 'px');
        set('--grid-y', top + 'px');
        set('--row-h', cell.height + 'px');
        set('--font-size', font + 'px');
        set('--advance', font * layout.advanceEm + 'px');
        set('--scale-x', String(cell.width / (font * layout.advanceEm)));
        const data = root.dataset;
        data.cell = cell.width + 'x' + cell.height;
        data.shape = vgaShape() ? 'vga' : 'square';
        data.columns = String(plan.columns);
        data.rows = plan.first + '-' + (plan.first + plan.shown - 1);
        data.narrowable = String(plan.narrowable);
        layout.cell = cell;
        layout.plan = plan;
        return cell;
    }
    return layout;
}
