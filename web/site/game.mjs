// One game at a time: a module instance of quellix.wasm (bridge.mjs) with the page's devices, and
// how it ends. The game's code is fetched and compiled once (index.html starts that before anything
// else), and instantiated anew for every game.
//
// Every game is recorded as it goes (the same replay format as quellix --record): the module hands
// the replay's lines over before each key wait, and the game reads the time of day only through
// timeOfDay here.
import {startModule} from './bridge.mjs';

// `screen` (screen.mjs), `queue` (key_queue.mjs), `bell` (bell.mjs); `announce(before, after,
// cursorRow)` after each present while `announcing()`; `ended(text)` and `began()` for the line
// below the screen.
export function createGames({compiled, screen, queue, bell, announce, announcing = () => true, began, ended, replaySpeedText}) {
    let game = null;
    // Key events that come before the module is ready wait for it, in order.
    let earlyEvents = [];

    function endOfGame(status, text) {
        queue.stopWaiting();
        screen.end(status);
        ended(text);
    }

    // A replay to show: {bytes, name}; none for a game of the player's own.
    function start(replay = null) {
        queue.reset();
        screen.begin(replay ? 'replay' : 'play');
        began();
        const current = {exports: null, running: true, replay, recorded: ''};
        const over = (status, text) => {
            current.running = false;
            endOfGame(status, text);
        };
        game = current;
        startModule(compiled, {
            live: () => game === current,
            replay: replay ? replay.bytes : null,
            replaySpeedText,
            queuedKey: () => queue.queuedKey(),
            nextKey: () => queue.next(),
            replayWait: (milliseconds) => queue.within(milliseconds),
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
            replayWrite(lines) { current.recorded += lines; },
            gameEnded: (status) => over(status, 'The game is over.'),
            gameFailed(what) {
                console.error('quellix: internal error: ' + what);
                over(70, 'The game stopped on an internal error.');
            },
            replayRefused: (line, message) => over(2, `${replay.name}:${line}: ${message}`),
            replayEnded: (status, stopped) => over(status, stopped ? 'The replay was stopped.' : 'The replay is over.'),
        }).then((exports) => {
            current.exports = exports;
            if (game === current) {
                const waiting = earlyEvents;
                earlyEvents = [];
                for (const feed of waiting) feed(exports);
            }
        });
    }

    return {
        start,
        // A game runs, to which keys go.
        playing: () => game !== null && game.running,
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
