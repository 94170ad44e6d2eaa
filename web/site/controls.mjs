// The controls below the screen, one row of them: Legend and Break (what Ctrl+T and Ctrl+Break do,
// which a browser tab never receives), Sound (the bell's mute), the replay buttons, the switch that
// announces printed lines to a screen reader, the 4:3 screen switch, and the line that says how a
// game ended, with its New game button. What does not fit in the row is in the More panel. The
// player's settings are remembered across visits.
//
// Adding a control: a <button type="button" class="control touch" data-priority="N"> in #buttons
// of index.html, before #more, and its click handler below through onButton. The row keeps it
// while there is room and moves it into the More panel when there is not, the lowest data-priority
// first (Legend and Break 90, Sound 80, the replay buttons 40, the switches 30 and 20). A control
// that only some pages have (a replay's playback controls) is shown and hidden with its `hidden`
// attribute, then the row arranged again (arrange() of what wireControls answers).
import {announcement} from './announce.mjs';
import {CTRL} from './typing_rules.mjs';
import {openReplay, saveReplay} from './replays.mjs';

export const settings = {
    read(name) {
        try { return localStorage.getItem('quellix.' + name) === 'on'; } catch { return false; }
    },
    write(name, on) {
        try { localStorage.setItem('quellix.' + name, on ? 'on' : 'off'); } catch { /* private mode */ }
    },
};

// The screen's shape, as index.html's layout script reads it: "vga" (4:3) or square font pixels.
const shapeSetting = {
    read: () => document.documentElement.dataset.shape === 'vga',
    write(vga) {
        try { localStorage.setItem('quellix.shape', vga ? 'vga' : 'square'); } catch { /* private mode */ }
    },
};

// The row's items in their order, and the More panel that holds those that do not fit.
export function createOverflow({row, more, panel, items: panelItems}) {
    const items = [...row.querySelectorAll(':scope > .control')];
    const fits = () => row.scrollWidth <= row.clientWidth + 1;
    function arrange() {
        // Moving an element takes the focus from it: the focused control gets it back.
        const focused = document.activeElement;
        place();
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
    function open(opened) {
        const focusInside = panel.contains(document.activeElement);
        panel.hidden = !opened;
        more.setAttribute('aria-expanded', String(opened));
        if (!opened && focusInside) more.focus();
    }
    more.addEventListener('click', () => open(panel.hidden));
    panel.addEventListener('keydown', (event) => {
        if (event.key === 'Escape') {
            event.preventDefault();
            event.stopPropagation();
            open(false);
        }
    });
    document.addEventListener('pointerdown', (event) => {
        if (!panel.hidden && !panel.contains(event.target) && !more.contains(event.target)) open(false);
    });
    return {arrange, open, isOpen: () => !panel.hidden};
}

// `$`: the page's elements by id. `keys` (keys.mjs), `games` (game.mjs), `bell` (bell.mjs),
// `screen` (screen.mjs); `newGame()` and `showReplay(replay)` start a game and a replay.
export function wireControls({$, typing, keys, games, bell, screen, newGame, showReplay}) {
    const gameOver = $('game-over');
    const gameOverText = $('game-over-text');
    const newGameButton = $('new-game');
    const muteButton = $('mute');
    const shapeButton = $('shape');
    const announceSwitch = $('announce');
    const announcer = $('announcer');
    const replayFile = $('replay-file');
    const replayDownload = $('replay-download');
    const tapHint = $('tap-hint');
    const gameKeys = [$('legend-key'), $('break-key')];
    const overflow = createOverflow({row: $('buttons'), more: $('more'), panel: $('more-panel'), items: $('more-items')});

    function showMute() {
        muteButton.textContent = bell.muted ? 'Sound off' : 'Sound on';
        muteButton.setAttribute('aria-pressed', String(bell.muted));
    }
    function showShape() {
        shapeButton.setAttribute('aria-pressed', String(shapeSetting.read()));
    }
    const focusKeys = () => typing.focus({preventScroll: true});
    // A control's action. Clicked or tapped, the keys go back to the game; worked from the keyboard
    // (a click event without a pointer), the focus stays on the control.
    let byPointer = false;
    window.addEventListener('pointerdown', () => { byPointer = true; }, true);
    window.addEventListener('keydown', () => { byPointer = false; }, true);
    function onButton(handler) {
        return (event) => {
            bell.unlock();
            const fromPointer = byPointer || (event.type === 'click' && event.detail > 0);
            handler(event);
            if (overflow.isOpen() && fromPointer) overflow.open(false);
            if (games.playing() && fromPointer) focusKeys();
        };
    }

    showMute();
    showShape();
    announceSwitch.checked = settings.read('announce');

    $('legend-key').addEventListener('click', onButton(() => keys.pressKey('t', 'KeyT', CTRL)));
    $('break-key').addEventListener('click', onButton(() => keys.pressKey('Pause', 'Pause', CTRL)));
    muteButton.addEventListener('click', onButton(() => {
        bell.muted = !bell.muted;
        settings.write('muted', bell.muted);
        showMute();
    }));
    shapeButton.addEventListener('click', onButton(() => {
        shapeSetting.write(!shapeSetting.read());
        screen.relayout();
        showShape();
    }));
    announceSwitch.addEventListener('change', onButton(() => {
        settings.write('announce', announceSwitch.checked);
        announcer.textContent = '';
    }));
    newGameButton.addEventListener('click', onButton(() => newGame()));
    $('save-replay').addEventListener('click', onButton(() => saveReplay(games.current(), replayDownload)));
    $('open-replay').addEventListener('click', onButton(() => replayFile.click()));
    replayFile.addEventListener('change', () => openReplay(replayFile, (replay) => {
        showReplay(replay);
        focusKeys();
    }));
    $('reload').addEventListener('click', () => location.reload());

    // "Tap the screen to type" on a touch screen, until the first tap.
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
        tapHint.hidden = false;
        $('stage').addEventListener('pointerdown', () => { tapHint.hidden = true; }, {once: true});
    }

    // The row is in the system's fonts alone (quellix.css), there at once: no web font that loads
    // later changes its widths.
    $('bar').classList.remove('arranging');
    overflow.arrange();
    screen.onResize(overflow.arrange);

    return {
        // Whether presents are announced (the switch is on).
        announcing: () => announceSwitch.checked,
        // The printed lines of a present, in the live region (when the switch is on).
        announce(before, after, cursorRow) {
            if (!announceSwitch.checked) return;
            const text = announcement(before, after, cursorRow);
            if (text) announcer.textContent = text;
        },
        began() {
            document.body.classList.remove('ended');
            // The row again only if it changes (not for the first game: a layout saved).
            const changed = !gameOver.hidden || gameKeys.some((key) => key.hidden);
            gameOver.hidden = true;
            for (const key of gameKeys) key.hidden = false;
            if (changed) overflow.arrange();
        },
        ended(text) {
            document.body.classList.add('ended');
            gameOverText.textContent = text;
            gameOver.hidden = false;
            // Keys for the game are of no use once it has ended; the line takes their place.
            const focused = gameKeys.includes(document.activeElement);
            for (const key of gameKeys) key.hidden = true;
            overflow.arrange();
            if (focused) newGameButton.focus();
            if (document.activeElement === typing || document.activeElement === document.body) newGameButton.focus();
        },
        // The module is ready: the game shows.
        loaded() {
            clearTimeout(window.quellixSlowLoad); // index.html's, to tell a long load
            document.body.classList.remove('loading');
        },
        // The game's files could not be loaded or compiled: a plain message and Reload.
        unloadable() {
            clearTimeout(window.quellixSlowLoad);
            document.body.classList.remove('loading');
            document.body.classList.add('unloadable');
            $('notice-text').textContent = 'The game could not be loaded: its files did not arrive, or this browser cannot run them. ' +
                'Check the connection, then reload the page.';
            $('loaded-bytes').textContent = '';
            for (const key of gameKeys) key.hidden = true;
            overflow.arrange();
            const reload = $('reload');
            reload.hidden = false;
            reload.focus();
        },
        // The first control of the row, for the key that moves the focus there.
        focusControls() {
            const first = [...$('bar').querySelectorAll('button, input, [tabindex]')]
                .find((element) => !element.hidden && element.offsetParent !== null && !element.disabled);
            if (first) first.focus();
        },
        // The row again, after a control was shown or hidden (its `hidden`).
        arrange: () => overflow.arrange(),
        // Esc in the controls: the More panel closes first, then the focus goes back to the game.
        escape() {
            if (overflow.isOpen()) {
                overflow.open(false);
                return;
            }
            focusKeys();
        },
    };
}
