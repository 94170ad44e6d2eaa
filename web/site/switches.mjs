// The player's switches below the screen, remembered across visits (storage.mjs): Sound (the bell's
// mute), the 4:3 screen, the 40-column view (on a narrow screen; off, 80 columns always; shown only
// where the window is narrow enough for it, layout.mjs), and Announce printed lines (on until
// switched off), which reads the lines the game prints to a screen reader through a live region:
// once the game waits (for a key, or a pause), the lines that differ from what was there when it
// last spoke, once and in order (a line drawn again as it was is not read again).
import {announcement} from './announce.mjs';

/**
 * `mute`, `shape`, `narrow`: the Sound, 4:3 and 40-column view buttons; `announceSwitch`: the
 * checkbox; `announcer`: the live region; `settings` (storage.mjs), `bell` (bell.mjs), `screen`
 * (screen.mjs); `action` wraps a control's handler (button_actions.mjs).
 */
export function createSwitches({mute, shape, narrow, announceSwitch, announcer, settings, bell, screen, action}) {
    function showMute() {
        mute.textContent = bell.muted ? 'Sound off' : 'Sound on';
        mute.setAttribute('aria-pressed', String(bell.muted));
    }
    // The shape as the layout shows it (layout.mjs sets data-shape).
    const vgaShown = () => document.documentElement.dataset.shape === 'vga';
    const showShape = () => shape.setAttribute('aria-pressed', String(vgaShown()));

    // The 40-column view's switch, where the window is narrow enough for it (layout.mjs sets
    // data-narrowable).
    function showNarrow() {
        narrow.setAttribute('aria-pressed', String(settings.isOn('narrow')));
        narrow.hidden = document.documentElement.dataset.narrowable !== 'true';
    }

    showMute();
    showShape();
    showNarrow();
    announceSwitch.checked = settings.isOn('announce');

    mute.addEventListener('click', action(() => {
        bell.muted = !bell.muted;
        settings.set('muted', bell.muted);
        showMute();
    }));
    shape.addEventListener('click', action(() => {
        settings.setVgaShape(!vgaShown());
        screen.relayout();
        showShape();
    }));
    narrow.addEventListener('click', action(() => {
        settings.set('narrow', !settings.isOn('narrow'));
        screen.relayout();
        showNarrow();
    }));
    // The rows as they were when the live region last spoke (null: nothing presented since), the
    // rows now and the cursor's row; the timer that speaks once the game waits (a present is
    // followed by more until then), unless the key wait comes first.
    let spokenRows = null, rows = null, cursor = 1;
    let timer = 0;
    function speak(endLine = '') {
        clearTimeout(timer);
        timer = 0;
        const lines = spokenRows !== null ? announcement(spokenRows, rows, cursor) : '';
        spokenRows = null;
        const text = [lines, announceSwitch.checked ? endLine : ''].filter((line) => line !== '').join('\n');
        if (text) announcer.textContent = text;
    }
    announceSwitch.addEventListener('change', action(() => {
        settings.set('announce', announceSwitch.checked);
        spokenRows = null;
        announcer.textContent = '';
    }));

    return {
        // A new layout: the 40-column view's switch shown where it applies (the row of controls
        // arranged after).
        resized: showNarrow,
        // Whether presents are announced (the switch is on).
        announcing: () => announceSwitch.checked,
        // A present (when the switch is on): `before`, the rows before it (a copy), `after`, the
        // rows shown (the screen's own, kept up to date).
        announce(before, after, cursorRow) {
            if (!announceSwitch.checked) return;
            if (spokenRows === null) spokenRows = before;
            rows = after;
            cursor = cursorRow;
            if (!timer) timer = setTimeout(speak, 0);
        },
        // The game waits for a key, or has ended (`endLine`: the line that says how): what it
        // printed is spoken now.
        speak,
    };
}
