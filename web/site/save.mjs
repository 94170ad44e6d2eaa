// Keeping the game in the browser: the recording of the game this tab plays, in localStorage as it
// is written (before each key wait), so that a reload, a crashed or discarded tab or a browser
// closed and reopened goes on with it. Played back, the recording rebuilds the game exactly.
//
// Each tab has a game of its own: an id in the tab's sessionStorage (which lives as long as the tab,
// reloads and crashes included) names its slot in localStorage, and a Web Lock of that name, held as
// long as the page, tells other tabs the slot is in use. A tab opened afresh has no slot yet: it is
// offered the most recent unfinished game that no open tab holds.
//
// A slot is GAME_PREFIX + ID (storage.mjs; what it holds: {chunks, updated, finished}) and its
// recording in chunks ID.0, ID.1, ... under the same prefix, of about CHUNK characters (a write's lines are never split
// between two); each write rewrites only the last chunk, so a key costs the same late in a long
// game as early on.
//
// Storage that is full or turned off (private modes) from the start never stops the game: the slot
// is given up and `trouble` is told once. Storage that fills up while a game is kept never loses a
// key the player saw the answer of: ROOM characters are held in reserve (a spare item, made when a
// recording begins), and a write that finds storage full, even after making room, is done in the
// reserve, after which the game must stop at that key wait (`stopped`): its recording is kept up to
// the page shown, for a reload to go on from once there is room. The reserve costs a key nothing.
//
// In the page a key's write is its chunk alone: the recording is whole in storage once the game
// waits again (a crash right after loses nothing), and the slot's meta, whose time only orders the
// games offered to a new tab, follows within META_DELAY, in a task of its own, once for all the
// keys meanwhile; so a key's answer and its frame wait for one storage write, not two, and for no
// timer. The meta is written at once when its chunk count changes, when the page may be gone
// before that task runs (pagehide: a reload, a tab closed; the page hidden or frozen: a tab the
// browser may discard) and before this tab reads storage.
import {REPLAY_LIMIT} from './replay_rules.mjs';
import {GAME_PREFIX as PREFIX, ROOM_KEY, TAB} from './storage.mjs';

export const CHUNK = 2048;
export const META_DELAY = 500; // ms: a burst of typing shares a write, done before the page is idle a second later
// The most chunks a slot can have: every chunk but the last holds CHUNK characters or more, and a
// recording longer than the replay reader's limit is of no use. A slot that says more (storage is
// outside input) is dropped as if it had this many.
const MOST_CHUNKS = Math.ceil(REPLAY_LIMIT / CHUNK) + 1;
export {PREFIX, ROOM_KEY};
export const ROOM = 4096; // characters held in reserve: a key's lines take a few dozen
// Unfinished games of closed tabs kept besides this tab's: the most recent ones.
export const KEPT_GAMES = 4;

const randomId = () => Math.random().toString(36).slice(2, 10) + Date.now().toString(36);

// `storage` and `session`: localStorage and sessionStorage (or stand-ins; either may be missing or
// throw); `locks`: navigator.locks, or nothing; `page`: the window whose tasks and lifecycle events
// the meta's writes follow (above), or nothing: the meta with every write.
export function createSaves({storage, session, locks = null, now = () => Date.now(), newId = randomId,
                             trouble = /** @type {(message: string, error: unknown) => void} */ (() => {}),
                             page = null}) {
    let id = null;
    let usable = true;
    let stopped = false; // storage filled up mid-game: nothing more of this recording is written
    let chunks = 0; // of this tab's slot
    let tail = '';  // its last chunk's text
    let lastRead = null; // the slot read whole last: {slot, text, chunks, tail}, for a keep of the same text
    let troubled = false;
    const releases = new Map(); // slot -> what lets its lock go
    let metaDue = false;    // the meta's time is behind the last append (with `page` only)
    let metaPosted = false; // a task to write it is posted

    const metaKey = (slot) => PREFIX + slot;
    const chunkKey = (slot, index) => `${PREFIX}${slot}.${index}`;

    function giveUp(error) {
        usable = false;
        if (id !== null) {
            try { drop(id, chunks); } catch { /* nothing to do */ }
        }
        try { storage.removeItem(ROOM_KEY); } catch { /* nothing to do */ }
        if (!troubled) {
            troubled = true;
            trouble('This game cannot be kept in this browser (its storage is full or turned off): a reload loses it.',
                    error);
        }
    }

    function metaOf(slot) {
        try {
            const meta = JSON.parse(storage.getItem(metaKey(slot)));
            return meta && Number.isInteger(meta.chunks) && meta.chunks >= 0 ? meta : null;
        } catch {
            return null;
        }
    }
    // The slots in storage: [{id, chunks, updated, finished}].
    function slots() {
        const found = [];
        for (let i = 0; i < storage.length; ++i) {
            const key = storage.key(i);
            if (!key || !key.startsWith(PREFIX)) continue;
            const slot = key.slice(PREFIX.length);
            if (slot.includes('.')) continue;
            const meta = metaOf(slot);
            if (meta) found.push({id: slot, ...meta});
        }
        return found;
    }
    // A slot's recording: its chunks in order, up to the first one missing.
    function read(slot) {
        lastRead = null;
        const meta = metaOf(slot);
        if (!meta) return null;
        let text = '';
        let last = '';
        let index = 0;
        for (; index < meta.chunks; ++index) {
            const chunk = storage.getItem(chunkKey(slot, index));
            if (chunk === null) break;
            text += chunk;
            last = chunk;
        }
        if (index === meta.chunks && index <= MOST_CHUNKS) lastRead = {slot, text, chunks: index, tail: last};
        return text;
    }
    // `written`: the chunks this tab knows it wrote into the slot, which a rewrite cut off by a full
    // storage may have left without the slot's meta.
    function drop(slot, written = 0) {
        if (lastRead && lastRead.slot === slot) lastRead = null;
        const meta = metaOf(slot);
        storage.removeItem(metaKey(slot));
        // Chunks past what the slot said it had can be left by a write cut off: look a little further.
        const count = Math.min(Math.max(meta ? meta.chunks : 0, written), MOST_CHUNKS);
        for (let index = 0; index < count + 2; ++index) storage.removeItem(chunkKey(slot, index));
    }
    function writeMeta(finished = false, count = chunks) {
        storage.setItem(metaKey(id), JSON.stringify({chunks: count, updated: now(), finished}));
        metaDue = false;
    }
    // The meta, up to date within META_DELAY.
    function metaLater() {
        metaDue = true;
        if (metaPosted) return;
        metaPosted = true;
        page.setTimeout(flush, META_DELAY);
    }
    function flush() {
        metaPosted = false;
        // A stopped recording's meta has its chunks already; its time is let be, storage being full.
        if (metaDue && !stopped) attempt(() => writeMeta());
    }
    if (page !== null) {
        page.addEventListener('pagehide', flush);
        const document = page.document;
        if (document) {
            document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') flush(); });
            document.addEventListener('freeze', flush);
        }
    }
    // The whole recording written anew.
    function rewrite(text) {
        drop(id, chunks); // and what was read of it forgotten
        chunks = 0;
        tail = '';
        for (let at = 0; at < text.length || chunks === 0; at += CHUNK) {
            tail = text.slice(at, at + CHUNK);
            storage.setItem(chunkKey(id, chunks), tail);
            ++chunks;
        }
        writeMeta();
    }
    // Room made by dropping what no tab goes on with: finished games, and the oldest unfinished ones
    // of closed tabs beyond KEPT_GAMES.
    function prune(held) {
        const others = slots().filter((slot) => slot.id !== id && !held.has(slot.id));
        for (const slot of others.filter((other) => other.finished)) drop(slot.id);
        const unfinished = others.filter((other) => !other.finished).sort((a, b) => b.updated - a.updated);
        for (const slot of unfinished.slice(KEPT_GAMES)) drop(slot.id);
    }
    // The reserve, one for every tab of the page, made where it is missing (pruning once if need be).
    function reserveMade() {
        if (storage.getItem(ROOM_KEY) !== null) return true;
        for (let tries = 0; tries < 2; ++tries) {
            try {
                storage.setItem(ROOM_KEY, '.'.repeat(ROOM));
                return true;
            } catch {
                try { prune(new Set()); } catch { /* nothing more to free */ }
            }
        }
        return false;
    }
    // A write that found storage full even after a prune, done in the reserve: true when it is kept.
    function inReserve(write) {
        if (!usable || id === null || storage.getItem(ROOM_KEY) === null) return false;
        storage.removeItem(ROOM_KEY);
        write();
        return true;
    }
    // Runs a write; on a full storage makes room once and tries again, and then `lastResort` (true
    // when it did the write some other way) before the game is given up.
    function attempt(write, lastResort = () => false) {
        if (!usable || id === null) return false;
        try {
            write();
            return true;
        } catch (first) {
            try {
                prune(new Set());
                write();
                return true;
            } catch (error) {
                try {
                    if (lastResort()) return true;
                } catch { /* given up below */ }
                giveUp(error || first);
                return false;
            }
        }
    }

    // Holds the lock of a slot while the page lives: true once held, false when another holds it
    // (waiting at most `wait` ms for it; 0: not at all).
    function hold(slot, wait) {
        if (!locks) return Promise.resolve(true);
        return new Promise((resolve) => {
            const options = {};
            let timer = null;
            if (wait > 0) {
                const abort = new AbortController();
                options.signal = abort.signal;
                timer = setTimeout(() => abort.abort(), wait);
            } else {
                options.ifAvailable = true;
            }
            locks.request(PREFIX + slot, options, (lock) => {
                if (timer !== null) clearTimeout(timer);
                resolve(!!lock);
                if (!lock) return undefined;
                return new Promise((release) => { releases.set(slot, release); });
            }).catch(() => resolve(false));
        });
    }
    function letGo(slot) {
        const release = releases.get(slot);
        releases.delete(slot);
        if (release) release();
    }
    async function heldSlots() {
        if (!locks || !locks.query) return new Set();
        try {
            const state = await locks.query();
            return new Set((state.held || []).map((lock) => lock.name).filter((name) => name.startsWith(PREFIX))
                .map((name) => name.slice(PREFIX.length)));
        } catch {
            return new Set();
        }
    }
    function newSlot() {
        id = newId();
        try { session.setItem(TAB, id); } catch { /* a tab without sessionStorage: a slot for this page only */ }
    }

    return {
        // This tab's slot, claimed: {text: the recording of its unfinished game, or null; offer: the
        // most recent unfinished game of a closed tab, {id, updated}, or null}.
        async claim() {
            flush();
            try {
                storage.length; // private modes may refuse even this
            } catch (error) {
                giveUp(error);
                return {text: null, offer: null};
            }
            let own = null;
            try { own = session.getItem(TAB); } catch { /* none */ }
            // A tab duplicated by the browser has the same id as the one it came from, which holds its lock.
            if (own !== null && await hold(own, 1500)) {
                id = own;
            } else {
                own = null;
                newSlot();
                await hold(id, 0);
            }
            let text = null;
            try {
                const meta = own !== null ? metaOf(own) : null;
                if (meta && !meta.finished) text = read(own);
                const held = await heldSlots();
                prune(held);
                let offer = null;
                if (text === null) {
                    const others = slots().filter((slot) => slot.id !== id && !slot.finished && !held.has(slot.id));
                    others.sort((a, b) => b.updated - a.updated);
                    if (others.length) offer = {id: others[0].id, updated: others[0].updated};
                }
                return {text, offer};
            } catch (error) {
                giveUp(error);
                return {text: null, offer: null};
            }
        },
        // Takes over the slot of the game offered: this tab's own is dropped. Answers its recording,
        // or null when another tab took it first or it is gone.
        async adopt(slot) {
            if (!usable || !(await hold(slot, 0))) return null;
            let text = null;
            try { text = read(slot); } catch { /* as gone */ }
            if (text === null) {
                letGo(slot);
                return null;
            }
            flush(); // the slot left is dropped whole, its meta included
            const previous = id;
            try { drop(previous, chunks); } catch { /* left for a prune */ }
            letGo(previous);
            id = slot;
            try { session.setItem(TAB, id); } catch { /* as above */ }
            return text;
        },
        // A new recording: the slot emptied. Without room for a key, the game is not kept.
        begin() {
            stopped = false;
            if (!attempt(() => rewrite(''))) return false;
            if (reserveMade()) return true;
            giveUp(new Error('no room in reserve'));
            return false;
        },
        // The recording's lines as the game writes them. The slot's state changes only once its
        // writes have worked, so that the second try after a full storage writes the lines once.
        append(lines) {
            if (stopped) return false;
            const write = () => {
                let count = Math.max(chunks, 1);
                let last = tail;
                if (last.length >= CHUNK) {
                    ++count;
                    last = '';
                }
                last += lines;
                if (lastRead && lastRead.slot === id) lastRead = null;
                storage.setItem(chunkKey(id, count - 1), last);
                if (page === null || count !== chunks) writeMeta(false, count);
                else metaLater();
                chunks = count;
                tail = last;
            };
            // The last resort: the reserve, after which the game takes no more keys.
            return attempt(write, () => {
                if (!inReserve(write)) return false;
                stopped = true;
                return true;
            });
        },
        // The recording as it is to go on: what of the kept one the game goes on from. Mostly all
        // of it, which this slot holds already as it was read: only its meta is written then (a
        // game of 100,000 keys is 1.7 MB).
        keep(text) {
            stopped = false;
            const read = lastRead;
            lastRead = null;
            const unchanged = () => {
                chunks = read.chunks;
                tail = read.tail;
                writeMeta();
            };
            const same = read !== null && read.slot === id && read.text === text;
            if (!attempt(same ? unchanged : () => rewrite(text))) return false;
            if (reserveMade()) return true;
            giveUp(new Error('no room in reserve'));
            return false;
        },
        // The game ended: the slot is kept (its replay can still be shared) but never gone on with.
        finish: () => attempt(() => writeMeta(true)),
        // Whether the game is being kept.
        get keeping() { return usable && !stopped && id !== null; },
        // Whether storage filled up while the game was kept: the game must take no more keys.
        get stopped() { return stopped; },
        get id() { return id; },
        // For tests and figures: the characters this tab's game takes in storage (keys and values).
        usedCharacters() {
            flush();
            let total = 0;
            for (let i = 0; i < storage.length; ++i) {
                const key = storage.key(i);
                if (key === metaKey(id) || (key && key.startsWith(metaKey(id) + '.'))) total += key.length + storage.getItem(key).length;
            }
            return total;
        },
        // Every lock this tab holds, let go (the page's end does as much).
        release() {
            flush();
            for (const slot of [...releases.keys()]) letGo(slot);
        },
    };
}
