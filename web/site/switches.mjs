// The player's switches below the screen, remembered across visits (storage.mjs): Sound (the bell's
// mute), the 4:3 screen, and Announce printed lines, which reads each present's new lines to a
// screen reader through a live region.
import {announcement} from './announce.mjs';

/**
 * `mute`, `shape`: the Sound and 4:3 buttons; `announceSwitch`: the checkbox; `announcer`: the live
 * region; `settings` (storage.mjs), `bell` (bell.mjs), `screen` (screen.mjs); `action` wraps a
 * control's handler (button_actions.mjs).
 */
export function createSwitches({mute, shape, announceSwitch, announcer, settings, bell, screen, action}) {
    function showMute() {
        mute.textContent = bell.muted ? 'Sound off' : 'Sound on';
        mute.setAttribute('aria-pressed', String(bell.muted));
    }
    // The shape as the layout shows it (layout.mjs sets data-shape).
    const vgaShown = () => document.documentElement.dataset.shape === 'vga';
    const showShape = () => shape.setAttribute('aria-pressed', String(vgaShown()));

    showMute();
    showShape();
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
    announceSwitch.addEventListener('change', action(() => {
        settings.set('announce', announceSwitch.checked);
        announcer.textContent = '';
    }));

    return {
        // Whether presents are announced (the switch is on).
        announcing: () => announceSwitch.checked,
        // The printed lines of a present, in the live region (when the switch is on).
        announce(before, after, cursorRow) {
            if (!announceSwitch.checked) return;
            const text = announcement(before, after, cursorRow);
            if (text) announcer.textContent = text;
        },
    };
}
