// The screen's size, set before the first paint so that nothing moves after it (index.html's first
// script, inline/head.mjs), and again on every resize (screen.mjs calls apply). Cells are whole
// device pixels: the largest that fit the window above one row of controls, as near the VGA cell's
// 9:16 (square font pixels) as whole pixels allow, or with "4:3" switched on, as near 5:12 (the
// whole 80x25 screen in a 4:3 monitor's shape). The font's advance is 0.5625 em: each row is
// stretched (scaleX) to whole-pixel cells. Everything goes into custom properties of the root
// element, which quellix.css reads.
const COLUMNS = 80, ROWS = 25;
const CONTROLS = 52; // the row of controls: 44 px touch targets, 4 px above and below (quellix.css)

/**
 * The cell in device pixels for a space of `width` by `height` device pixels.
 * @param {number} width
 * @param {number} height
 * @param {boolean} vga the 4:3 shape
 * @returns {{width: number, height: number}}
 */
export function cellOf(width, height, vga) {
    const maxWidth = Math.max(1, Math.floor(width / COLUMNS)), maxHeight = Math.max(2, Math.floor(height / ROWS));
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
 * The layout of `page` (the window), in the shape `vgaShape()` answers.
 * @param {Window} page
 * @param {() => boolean} vgaShape
 */
export function createLayout(page, vgaShape) {
    const layout = {advanceEm: 0.5625, cell: null, stale, apply};
    // Whether the window (or what an on-screen keyboard leaves of it) was resized since the last
    // apply: asking for its size would cost a layout of the whole page.
    let resized = false;
    const onResize = () => { resized = true; };
    page.addEventListener('resize', onResize);
    if (page.visualViewport) page.visualViewport.addEventListener('resize', onResize);
    function stale() { return resized; }
    function apply() {
        resized = false;
        const root = page.document.documentElement;
        const ratio = page.devicePixelRatio || 1;
        const width = root.clientWidth || page.innerWidth;
        let height = page.innerHeight;
        // What an on-screen keyboard leaves visible (the visual viewport, unzoomed).
        const visual = page.visualViewport;
        if (visual && visual.height > 0) height = Math.min(height, visual.height * visual.scale);
        const border = width >= 640 && height >= 480 ? 6 : 0; // a black border, as a monitor has
        const vga = vgaShape();
        const cell = cellOf(Math.floor((width - 2 * border) * ratio), Math.floor((height - CONTROLS - border) * ratio), vga);
        const px = (devicePixels) => devicePixels / ratio + 'px';
        const frameWidth = cell.width * COLUMNS, frameHeight = cell.height * ROWS;
        // In portrait the controls follow the screen; else the screen is centred above them.
        const portrait = height > width;
        const stage = portrait ? frameHeight + 2 * Math.round(border * ratio) : Math.floor((height - CONTROLS) * ratio);
        const left = Math.max(0, Math.floor((Math.floor(width * ratio) - frameWidth) / 2));
        const top = Math.max(0, Math.floor((stage - frameHeight) / 2));
        const style = root.style;
        style.setProperty('--cell-w', px(cell.width));
        style.setProperty('--cell-h', px(cell.height));
        style.setProperty('--frame-x', px(left));
        style.setProperty('--frame-y', px(top));
        style.setProperty('--stage-h', px(stage));
        // The screen's rows are laid out in device pixels and scaled down to CSS pixels as a whole,
        // from the stage's corner: every cell edge is then a whole device pixel, which lengths in
        // CSS pixels cannot be where a CSS pixel is 1/3 of them or 1.25. Browsers draw a font at a
        // size of whole pixels, with its baseline on a whole pixel (each rounding its own way),
        // which would leave a glyph a fraction of a pixel off its cell: the font's size is the least
        // multiple of 4 not below the cell's height (so that its ascent, 0.75 em, is whole too), the
        // line is raised by half of what it has beyond the cell, and the row clips the rest.
        const font = 4 * Math.ceil(cell.height / 4);
        style.setProperty('--line-height', font - 2 * Math.floor((font - cell.height) / 2) + 'px');
        style.setProperty('--unit', String(1 / ratio));
        style.setProperty('--grid-x', left + 'px');
        style.setProperty('--grid-y', top + 'px');
        style.setProperty('--row-h', cell.height + 'px');
        style.setProperty('--font-size', font + 'px');
        style.setProperty('--advance', font * layout.advanceEm + 'px');
        style.setProperty('--scale-x', String(cell.width / (font * layout.advanceEm)));
        root.dataset.cell = cell.width + 'x' + cell.height;
        root.dataset.shape = vga ? 'vga' : 'square';
        layout.cell = cell;
        return cell;
    }
    return layout;
}
