// Every name the page keeps in the browser's storage, and the player's settings kept there. No other
// file writes a storage name: save.mjs keeps games under GAME_PREFIX and TAB, the head's layout
// reads the screen's shape, the controls read and write the settings.
//
//   sessionStorage  quellix.tab          this tab's slot of kept games (save.mjs)
//   localStorage    quellix.game.ID      a slot's meta, {chunks, updated, finished} (save.mjs)
//                   quellix.game.ID.N    the slot's recording, chunk N (save.mjs)
//                   quellix.game.reserve.room  room held for the last key's lines when storage
//                                        fills up (save.mjs); named as a slot's part is, so that
//                                        no listing of slots sees it
//                   quellix.muted        the bell's mute, "on" or "off"
//                   quellix.announce     whether printed lines are announced, "on" (the default) or "off"
//                   quellix.shape        the screen's shape, "vga" (4:3) or "square"
//                   quellix.narrow       whether a narrow screen may show 40 columns, "on" (the
//                                        default) or "off" (80 columns always)

export const TAB = 'quellix.tab';
export const GAME_PREFIX = 'quellix.game.';
export const ROOM_KEY = GAME_PREFIX + 'reserve.room';
const SWITCHES = {muted: 'quellix.muted', announce: 'quellix.announce', narrow: 'quellix.narrow'};
// A switch's value until the player sets it: the bell sounds, printed lines are announced (a live
// region says nothing to a sighted player), a narrow screen shows 40 columns where they do.
const DEFAULTS = {muted: false, announce: true, narrow: true};
const SHAPE = 'quellix.shape';

/**
 * The window's storage called `name` ("localStorage", "sessionStorage"), or null: storage that a
 * private mode refuses may throw even when looked at.
 * @param {object} page the window
 * @param {string} name
 * @returns {Storage | null}
 */
export function storageOf(page, name) {
    try { return page[name] || null; } catch { return null; }
}

/**
 * The player's settings in `storage` (localStorage, or null). Storage that refuses (a private mode)
 * reads as every switch's default and the square shape, and forgets what is written.
 * @param {Storage | null} storage
 */
export function createSettings(storage) {
    return {
        /** @param {'muted' | 'announce' | 'narrow'} name */
        isOn(name) {
            let kept = null;
            try { kept = storage.getItem(SWITCHES[name]); } catch { /* private mode */ }
            return kept === 'on' || kept === 'off' ? kept === 'on' : DEFAULTS[name];
        },
        /** @param {'muted' | 'announce' | 'narrow'} name @param {boolean} on */
        set(name, on) {
            try { storage.setItem(SWITCHES[name], on ? 'on' : 'off'); } catch { /* private mode */ }
        },
        // The screen's shape: 4:3 ("vga") or square font pixels.
        vgaShape() {
            try { return storage.getItem(SHAPE) === 'vga'; } catch { return false; }
        },
        /** @param {boolean} vga */
        setVgaShape(vga) {
            try { storage.setItem(SHAPE, vga ? 'vga' : 'square'); } catch { /* private mode */ }
        },
    };
}
