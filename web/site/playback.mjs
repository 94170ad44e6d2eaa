// The pace of a replay shown in the page, and its controls: pause, a single step, the speed (0.25x
// to 8x the recorded pace) and a seek to any key. A seek forward lets the keys up to the one sought
// pass at once with nothing shown (the game asks seeking() at each key wait); a seek back starts
// the replay again, seeking from its start (`restart`).
//
// The game asks pace(keysTaken, ms) at each key wait that is to be seen: it answers GO when the
// key's time has come, or the code of a key the viewer typed meanwhile (the game stops on q and
// Ctrl+C and asks again after any other).
import {WOKEN} from './key_queue.mjs';

export const GO = -1;
export const RATES = [0.25, 0.5, 1, 2, 4, 8];
const LONG = 3600 * 1000;

// The rate shown for a pause factor (how many times as long as recorded a pause is; 0: none).
export function rateText(factor) {
    if (factor === 0) return 'at once';
    const rate = 1 / factor;
    return (Number.isInteger(rate * 100) ? String(rate) : rate.toFixed(2)) + 'x';
}
// The next rate up (+1) or down (-1) from a factor's, in RATES.
export function nextFactor(factor, direction) {
    const rate = factor === 0 ? Infinity : 1 / factor;
    const candidates = direction > 0 ? RATES.filter((r) => r > rate + 1e-9) : RATES.filter((r) => r < rate - 1e-9).reverse();
    return candidates.length ? 1 / candidates[0] : factor;
}

// `queue` (key_queue.mjs); `restart(at)` shows the replay anew from the page after `at` keys;
// `view` is told of every change ({keys, position, paused, factor, seeking}).
export function createPlayback({queue, restart, view = /** @type {(state: object) => void} */ (() => {}),
                                now = () => performance.now()}) {
    let keys = 0;
    let position = 0;
    let factor = 1;
    let paused = false;
    let steps = 0;
    let target = null; // the key sought
    let anchor = {wall: now(), ms: 0}; // a key's recorded time and when it passed
    let last = {wall: now(), ms: 0};   // the last key let pass
    let fresh = true; // no replay begun since reset()

    const show = () => view({keys, position, paused, factor, seeking: target !== null});
    const wake = () => queue.wake();
    const release = (ms) => {
        last = {wall: now(), ms};
        return GO;
    };

    return {
        // A new replay: the pace from `factor` (null: as the replay's start says).
        reset({at = 0, factor: given = null} = {}) {
            fresh = given === null;
            if (given !== null) factor = given;
            paused = false;
            steps = 0;
            position = 0;
            target = at > 0 ? at : null;
        },
        // The replay starts: its pause factor (from the address) and its number of key waits.
        begin(startFactor, keyCount) {
            keys = keyCount;
            if (fresh) factor = startFactor;
            fresh = false;
            position = 0;
            if (target !== null && target > keys) target = keys;
            anchor = last = {wall: now(), ms: 0};
            show();
        },
        seeking(keysTaken) {
            if (target === null) return false;
            if (keysTaken < target) return true;
            target = null;
            position = keysTaken;
            anchor = {wall: now(), ms: NaN}; // set at the first key seen
            show();
            return false;
        },
        async pace(keysTaken, ms) {
            position = keysTaken;
            if (Number.isNaN(anchor.ms)) anchor = last = {wall: now(), ms};
            show();
            for (;;) {
                if (target !== null && target > keysTaken) return release(ms);
                if (paused) {
                    if (steps > 0) {
                        --steps;
                        return release(ms);
                    }
                    const code = await queue.within(LONG);
                    if (code >= 0) return code;
                    continue;
                }
                const left = anchor.wall + (ms - anchor.ms) * factor - now();
                if (left <= 0) return release(ms);
                const code = await queue.within(Math.ceil(left));
                if (code >= 0) return code;
                if (code !== WOKEN && code !== -1) return code;
            }
        },
        // The end of the replay: everything seen.
        ended() {
            target = null;
            position = keys;
            show();
        },

        // ---- The controls ----
        get paused() { return paused; },
        get position() { return position; },
        get keys() { return keys; },
        get factor() { return factor; },
        togglePause() {
            paused = !paused;
            if (!paused) anchor = {wall: now(), ms: last.ms};
            show();
            wake();
        },
        // One key on, paused.
        step() {
            if (!paused) paused = true;
            ++steps;
            show();
            wake();
        },
        // The speed one step up (+1) or down (-1).
        faster(direction) {
            factor = nextFactor(factor, direction);
            anchor = {wall: last.wall, ms: last.ms};
            show();
            wake();
        },
        // The page after `at` keys (0 to the replay's keys).
        seek(at) {
            const to = Math.max(0, Math.min(keys, Math.floor(at)));
            if (to === position && target === null) return;
            if (to >= position) {
                target = to;
                show();
                wake();
                return;
            }
            restart(to);
        },
        // The state a restart keeps: the pace and the pause.
        state: () => ({factor, paused}),
        resume(state) {
            factor = state.factor;
            paused = state.paused;
            fresh = false;
        },
    };
}
