// The page's side of every call between the page and the game's WebAssembly module (quellix.js and
// quellix.wasm, made by `make web`), as web/page_bridge.hpp lists them: nothing else in the page
// touches the module.
//
// Calls from the game: each EM_JS of web/page_bridge.cpp forwards to the method of the same name
// of the `page` object made here, which hands it to the game's `host` (game.mjs). A game that
// another has replaced (a replay opened while it ran) is left waiting for good: its timers and keys
// never wake it, and it draws and ends nothing.
//
// Calls from the page: the module's exports, behind startModule's answer. They run while the game
// waits inside a key read, so they call the exports directly (ccall would wait for the game).

// What decoding answers for a key event (EventUse, web/browser_key.hpp).
export const USE_GAME = 0, USE_BROWSER = 1, USE_TEXT = 2;

const utf8 = new TextEncoder();
const forever = () => new Promise(() => {});

// One instance of the game's module (`compiled`, a WebAssembly.Module) for one game. `host` has the
// page's side of the calls (below) and live(), true while the game is the page's. Answers a
// promise of the exports, once the module is ready.
export function startModule(compiled, host) {
    const waits = (call) => (...values) => (host.live() ? call(...values) : forever());
    const acts = (call) => (...values) => { if (host.live()) call(...values); };
    const page = {
        // The devices.
        queuedKey: () => (host.live() ? host.queuedKey() : -1), // a key typed ahead's code, or -1
        nextKey: waits(host.nextKey), // a key's code, or a promise of one
        pause: waits((milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds))),
        discardTypedAhead: acts(host.discardTypedAhead),
        timeOfDay: host.timeOfDay, // hundredths since midnight
        // (glyphs: Uint16Array of 25 * 80, changedRows, row, column); every key's, so without acts'
        // arrays of arguments.
        present(glyphs, changedRows, row, column) {
            if (host.live()) host.present(glyphs, changedRows, row, column);
        },
        bell: acts(host.bell),
        // How the game ended.
        gameEnded: acts(host.gameEnded), // (status)
        gameFailed: acts(host.gameFailed), // (what)
        // Replays: the file to show (none: -1), and the lines of the game's own as they are written.
        replaySize: () => (host.replay ? host.replay.length : -1),
        replayCopy: (into) => into.set(host.replay.subarray(0, into.length)),
        replayWrite(lines) {
            if (host.live()) host.replayWrite(lines);
        },
        replayRefused: acts(host.replayRefused), // (line, message)
        replayEnded: acts(host.replayEnded), // (status, stopped)
        replayBegin: acts(host.replayBegin), // (factor, keys)
        replaySeeking: (keysTaken) => host.live() && host.replaySeeking(keysTaken), // true while the viewer seeks past it
        replayPace: waits(host.replayPace), // (keysTaken, ms): a promise of -1 (go on), -2 (stop) or a key's code
        // The kept game to go on with (none: -1), and what of it stays.
        savedSize: () => (host.savedBytes ? host.savedBytes.length : -1),
        savedCopy: (into) => into.set(host.savedBytes.subarray(0, into.length)),
        savedKept: acts(host.savedKept), // (bytes, why)
        // The address's ?replay-speed= text into the heap, as much as fits; its whole length.
        replaySpeedText(into) {
            if (host.replaySpeedText === null) return -1;
            const bytes = utf8.encode(host.replaySpeedText);
            into.set(bytes.subarray(0, into.length));
            return bytes.length;
        },
    };
    // The game's files that did not arrive or do not compile: no game at all, which the page says.
    const unloadable = acts(host.loadFailed); // (what)
    if (typeof globalThis.createQuellix !== 'function') {
        unloadable('quellix.js did not load');
        return forever();
    }
    return globalThis.createQuellix({
        page,
        print: (text) => console.log(text),
        printErr: (text) => console.error(text),
        onAbort: (what) => page.gameFailed(String(what)),
        instantiateWasm(imports, receiveInstance) {
            compiled.then((module) => WebAssembly.instantiate(module, imports)
                .then((instance) => receiveInstance(instance, module))
                .catch((error) => page.gameFailed(String(error))),
            (error) => unloadable(String(error)));
            return {}; // the exports come later, through receiveInstance
        },
    }).then((module) => exportsOf(module), (error) => {
        page.gameFailed(String(error));
        return forever();
    });
}

// The exports of web/page_bridge.hpp, for one module instance.
function exportsOf(module) {
    // An answer of the key decoding: [use, count, key codes...] at `pointer`.
    const answerAt = (pointer) => {
        const at = pointer >> 2;
        const heap = module.HEAP32;
        const count = heap[at + 1];
        return Object.freeze({use: heap[at], keys: Object.freeze(Array.from(heap.subarray(at + 2, at + 2 + count)))});
    };
    // The decoding is a pure function of what it is given, so each answer is kept (frozen: every
    // caller gets the same one) and a key pressed again costs no call into the module. A page that
    // is fed text without end (pastes) cannot grow it without end: it starts again when full.
    const decoded = new Map();
    const remembered = (what, decode) => {
        let answer = decoded.get(what);
        if (answer === undefined) {
            if (decoded.size >= 512) decoded.clear();
            answer = decode();
            decoded.set(what, answer);
        }
        return answer;
    };
    const decodeKeyEvent = (key, code, modifiers) => {
        const keyBytes = utf8.encode(key);
        const codeBytes = utf8.encode(code);
        const buffer = module._quellix_key_buffer(keyBytes.length + codeBytes.length);
        module.HEAPU8.set(keyBytes, buffer);
        module.HEAPU8.set(codeBytes, buffer + keyBytes.length);
        return answerAt(module._quellix_decode_key_event(buffer, keyBytes.length, codeBytes.length, modifiers));
    };
    const decodeText = (text) => {
        const bytes = utf8.encode(text);
        const buffer = module._quellix_key_buffer(bytes.length);
        module.HEAPU8.set(bytes, buffer);
        return answerAt(module._quellix_decode_text(buffer, bytes.length)).keys;
    };
    return {
        // A key event: what the page does with it (USE_*) and the key codes it types.
        decodeKeyEvent: (key, code, modifiers) =>
            remembered(`${modifiers} ${key.length} ${key}${code}`, () => decodeKeyEvent(key, code, modifiers)),
        // Inserted text: the key codes it types (a short text remembered, a long one decoded).
        decodeText: (text) => (text.length > 8 ? decodeText(text) : remembered('\t' + text, () => decodeText(text))),
        // The size of the module's WebAssembly memory.
        memoryBytes: () => module.HEAPU8.length,
    };
}
