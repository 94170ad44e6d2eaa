// One game at a time: a module instance of quellix.wasm (bridge.mjs) with the page's devices, and
// how it ends. The game's code is fetched and compiled once (index.html starts that before anything
// else), and instantiated anew for every game.
//
// Every game is recorded as it goes (the same replay format as quellix --record): the module hands
// the replay's lines over before each key wait, and the game reads the time of day only through
// timeOfDay here. The player's own game is kept in the browser as it is recorded (`saves`,
// save.mjs), and a kept one is continued: the module plays its recording back unseen and goes on.
// A replay shown is paced by `playback` (playback.mjs).
import {startModule} from './bridge.mjs';
import {shownFileName} from './replay_rules.mjs';
import {DAMAGED} from './share.mjs';

const utf8 = new TextEncoder();
const fromUtf8 = new TextDecoder();
const ENTER = 13; // the game's key code

// `screen` (screen.mjs), `queue` (key_queue.mjs), `bell` (bell.mjs); `announce(before, after,
// cursorRow)` after each present while `announcing()`; `ended(text)` and `began()` for the line
// below the screen, `refused()` after it when a replay was refused (nothing to play back); `loaded()`
// once the module is ready, `unloadable()` when its files cannot be loaded or compiled; `saves` (save.mjs), `playback` (playback.mjs); `notice(text)` for a quiet line
// about keeping.
export function createGames({compiled, screen, queue, bell, announce, announcing = () => true, began, ended, refused = () => {}, loaded, unloadable,
                             replaySpeedText, saves, playback, notice}) {
    let game = null;
    // A game is about to start (the page is still looking for the one it keeps): keys typed
    // meanwhile wait for it.
    let expecting = false;
    // Key events that come before the module is ready wait for it, in order.
    let earlyEvents = [];

    // A key the game takes: an Enter ends an answer, which the screen's view goes by (screen.mjs).
    function taken(code) {
        if (code === ENTER) screen.answered();
        return code;
    }
    function endOfGame(status, text) {
        queue.stopWaiting();
        screen.end(status);
        ended(text);
    }

    // A replay to show: {bytes, name}; none for a game of the player's own. `saved`: the recording
    // of a kept game to go on with, or null for a new game.
    function start(replay = null, {saved = null} = {}) {
        expecting = false;
        queue.reset();
        screen.begin(replay ? 'replay' : 'play');
        began(replay);
        const savedBytes = !replay && saved !== null ? utf8.encode(saved) : null;
        if (!replay && savedBytes === null) saves.begin();
        const current = {exports: null, running: true, replay, recorded: '', continued: savedBytes !== null};
        const over = (status, text) => {
            current.running = false;
            endOfGame(status, text);
        };
        game = current;
        startModule(compiled, {
            live: () => game === current,
            replay: replay ? replay.bytes : null,
            replaySpeedText,
            // A game stopped for want of storage takes no more keys: its module waits for ever.
            queuedKey: () => (current.running ? taken(queue.queuedKey()) : -1),
            nextKey() {
                if (!current.running) return new Promise(() => {});
                const key = queue.next();
                return typeof key === 'number' ? taken(key) : key.then(taken);
            },
            discardTypedAhead: () => queue.clear(),
            // The time of day in hundredths since midnight, read through Date.
            timeOfDay() {
                const now = new Date();
                return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
                    Math.floor(now.getMilliseconds() / 10);
            },
            present(glyphs, changedRows, cursorRow, cursorColumn) {
                const before = screen.present(glyphs, changedRows, cursorRow, cursorColumn, announcing());
                if (before) announce(before, screen.rows, cursorRow);
            },
            bell() {
                screen.countBell();
                bell.sound();
            },
            // Before each key wait. Storage that filled up mid-game stops the game there, at the page
            // the recording kept ends on, so that no key is taken that could not be kept.
            replayWrite(lines) {
                current.recorded += lines;
                if (replay) return;
                saves.append(lines);
                if (saves.stopped) {
                    over(74, "The browser's storage is full: the game stops at this page, which is kept. " +
                             'Reload to go on from it once there is room.');
                }
            },
            gameEnded(status) {
                if (!replay) saves.finish();
                over(status, 'The game is over.');
            },
            gameFailed(what) {
                console.error('quellix: internal error: ' + what);
                over(70, 'The game stopped on an internal error.');
            },
            // A file refused says where, as the terminal game does; a link (replay.link) is the
            // player's, who can do nothing with a line number: one plain line, the reader's own
            // words in the console.
            replayRefused(line, message) {
                const where = `${shownFileName(replay.name)}:${line}: ${message}`;
                if (replay.link) console.warn('quellix: ' + where);
                over(2, replay.link ? DAMAGED : where);
                refused();
            },
            replayEnded(status, stopped) {
                playback.ended();
                over(status, stopped ? 'The replay was stopped.' : 'The replay is over.');
            },
            replayBegin: (factor, keys) => playback.begin(factor, keys),
            replaySeeking: (keysTaken) => playback.seeking(keysTaken),
            replayPace: (keysTaken, milliseconds) => playback.pace(keysTaken, milliseconds),
            savedBytes,
            savedKept(bytes, why) {
                current.recorded = bytes > 0 ? fromUtf8.decode(savedBytes.subarray(0, bytes)) : '';
                current.continued = bytes > 0;
                if (bytes > 0) saves.keep(current.recorded);
                else saves.begin();
                if (why) notice(`The kept game could not go on (${why}); this is a new game.`);
            },
            loadFailed(what) {
                console.warn('quellix: the game cannot be loaded: ' + what);
                current.running = false;
                queue.stopWaiting();
                screen.unloadable();
                unloadable();
            },
        }).then((exports) => {
            current.exports = exports;
            if (game === current) {
                screen.loaded();
                loaded();
            }
            if (game === current) {
                const waiting = earlyEvents;
                earlyEvents = [];
                for (const feed of waiting) feed(exports);
            }
        });
    }

    // A replay that cannot be shown at all (a damaged link): `text` on the line below the screen,
    // and no playback bar (there is nothing to play back, and its controls would work on the
    // replay shown before).
    function refuse(text) {
        expecting = false;
        earlyEvents = [];
        queue.reset();
        screen.begin('replay');
        began(null);
        game = {exports: null, running: false, replay: null, recorded: ''};
        endOfGame(2, text);
    }

    return {
        start,
        refuse,
        // A game runs, to which keys go, or is about to.
        playing: () => expecting || (game !== null && game.running),
        expect() { expecting = true; },
        // The module's exports, or null while it loads.
        exports: () => (game && game.exports) || null,
        // Calls feed with the exports once the module is ready: at once, or after the events before.
        whenReady(feed) {
            if (game && game.exports) feed(game.exports);
            else earlyEvents.push(feed);
        },
        // The game shown: {replay ({bytes, name}, or null), recorded (its replay's lines so far)}.
        current: () => game,
        memoryBytes: () => (game && game.exports ? game.exports.memoryBytes() : 0),
    };
}
