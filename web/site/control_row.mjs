// The row of controls below the screen, and the More panel that holds those that do not fit, the
// lowest data-priority first (Legend and Break 90; the key to the controls 85, for a keyboard's
// player cannot reach the panel without it: in the row at every desktop width; Sound 80, the
// replay buttons 40, the switches 30 and 20); the panel keeps the row's order. A control that only some pages have (the game's keys
// once a game has ended) is shown and hidden with its `hidden` attribute, then the row arranged
// again (arrange()).
//
// Adding a control: a <button type="button" class="control touch" data-priority="N"> in #buttons
// of index.html, before #more, and its action wired in main.mjs (through the button actions of
// button_actions.mjs), or in the module of its job.
//
// The panel opens within what the screen shows (the visual viewport, which an on-screen keyboard
// cuts): above the More button where its items fit there, else on the side with more room, no
// taller than that room, and scrolls. Opened by a tap or a click, it gives the keys back to the game
// when it closes (Esc, a tap outside, More again); opened from the keyboard, the focus goes back to
// More, the keyboard's place in the row.

/**
 * `bar`: the row's element (#bar), `row`: its items' (#buttons), `more`: the More button, `panel`
 * and `items`: the More panel and where its items go; `focusKeys()` gives the keys back to the game.
 * @param {{bar: HTMLElement, row: HTMLElement, more: HTMLElement, panel: HTMLElement, items: HTMLElement,
 *          focusKeys: () => void, viewport: () => {top: number, left: number, width: number, height: number}}} parts
 * `viewport()`: the visual viewport's box in the layout viewport's CSS pixels.
 */
export function createControlRow({bar, row, more, panel, items: panelItems, focusKeys, viewport}) {
    /** @type {HTMLElement[]} */
    const items = [...row.querySelectorAll(':scope > .control')].map((item) => /** @type {HTMLElement} */ (item));
    const fits = () => row.scrollWidth <= row.clientWidth + 1;
    function arrange() {
        // Moving an element takes the focus from it: the focused control gets it back.
        const focused = /** @type {HTMLElement | null} */ (document.activeElement);
        place();
        fit();
        if (focused && focused !== document.activeElement && focused.isConnected) focused.focus({preventScroll: true});
    }
    function place() {
        let next = more;
        for (let i = items.length - 1; i >= 0; --i) {
            if (items[i].parentNode !== row || items[i].nextSibling !== next) row.insertBefore(items[i], next);
            next = items[i];
        }
        if (fits()) return;
        const byPriority = items.filter((item) => !item.hidden)
            .sort((a, b) => Number(a.dataset.priority || 0) - Number(b.dataset.priority || 0) || items.indexOf(b) - items.indexOf(a));
        const moved = new Set();
        for (const item of byPriority) {
            if (fits()) break;
            moved.add(item);
            item.remove();
        }
        for (const item of items) if (moved.has(item)) panelItems.appendChild(item);
    }
    let openedByPointer = false;
    function open(opened, byPointer = false) {
        const focusInside = panel.contains(document.activeElement) || document.activeElement === more;
        if (opened) openedByPointer = byPointer;
        panel.hidden = !opened;
        more.setAttribute('aria-expanded', String(opened));
        if (opened) {
            fit();
            return;
        }
        if (openedByPointer || byPointer) focusKeys();
        else if (focusInside) more.focus();
    }
    // The panel's box: fixed, in the visual viewport, by the More button.
    function fit() {
        if (panel.hidden) return;
        const margin = 4, view = viewport(), button = more.getBoundingClientRect();
        const style = panel.style;
        style.maxHeight = 'none';
        style.top = '0px';
        const width = Math.min(420, view.width - 2 * margin);
        style.width = width + 'px';
        const natural = panel.scrollHeight;
        const above = button.top - view.top - margin, below = view.top + view.height - button.bottom - margin;
        const fitsAbove = natural <= above || above >= below;
        const room = Math.max(44, fitsAbove ? above : below);
        const height = Math.min(natural, room);
        style.maxHeight = room + 'px';
        style.top = (fitsAbove ? Math.max(view.top + margin, button.top - margin - height) : button.bottom + margin) + 'px';
        const right = Math.min(button.right, view.left + view.width - margin);
        style.left = Math.max(view.left + margin, right - width) + 'px';
    }
    more.addEventListener('click', (event) => open(panel.hidden, event.detail > 0));
    panel.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            open(false);
        }
    });

    return {
        arrange, open,
        isOpen: () => !panel.hidden,
        // The row is in the system's fonts alone (quellix.css), there at once: no web font that
        // loads later changes its widths. Shown once arranged.
        show() {
            bar.classList.remove('arranging');
            arrange();
        },
        // A pointer pressed anywhere (document, pointerdown): outside the panel, it closes, and the keys
        // go back to the game.
        pointerDown(event) {
            if (panel.hidden || panel.contains(event.target) || more.contains(event.target)) return;
            // The press closes the panel, the keys back in the game: not the focus on what it pressed.
            event.preventDefault();
            open(false, true);
        },
        // The first control of the row, for the key that moves the focus there.
        focusFirst() {
            const first = [...bar.querySelectorAll('button, input, [tabindex]')].map((element) => /** @type {HTMLButtonElement} */ (element))
                .find((element) => !element.hidden && element.offsetParent !== null && !element.disabled);
            if (first) first.focus();
        },
        // Esc in the controls: the More panel closes first, then the focus goes back to the game.
        escape() {
            if (!panel.hidden) {
                open(false);
                return;
            }
            focusKeys();
        },
    };
}
