// The browser page of Quellix: the page's side of the three devices (keys, screen and bell, clock)
// under the game compiled to WebAssembly (quellix.js and quellix.wasm, made by `make web`).
//
// The game runs blocking C++; each key read is an awaited promise (Asyncify). Keys go into one
// queue here, and the game takes them in order. While the game waits, nothing runs: no timer, no
// animation frame (the cursor blinks by CSS).
//
// What tests rely on, on #screen: 25 children holding the rows' 80 characters; data-cursor-row and
// data-cursor-column (1 to 25, 1 to 80); data-waiting ("true" while the game waits for a key);
// data-bells (bells sounded so far); data-ended (empty while the game runs, then its exit status);
// data-mode ("play", or "replay" while a replay file is shown).
//
// Every game is recorded as it goes (the same replay format as quellix --record): Save replay hands
// the player the current game's replay, a file up to its last key (with its end once it has ended);
// #replay-download then holds it. Open replay plays a replay file in the page at its recorded pace;
// q or Ctrl+C (or the Break button) stops it; ?replay-speed=X in the address sets its pace as
// --speed X does.
'use strict';

(() => {
    const ROWS = 25;
    const COLUMNS = 80;
    const BLANK_ROW = ' '.repeat(COLUMNS);

    // What decoding answers for an event (the EventUse of web/browser_key.hpp).
    const USE_GAME = 0;
    const USE_TEXT = 2;

    // The modifier bits that web/page_keys.cpp reads.
    const SHIFT = 1, CTRL = 2, ALT = 4, META = 8, ALT_GRAPH = 16, COMPOSING = 32;

    // The game's code, fetched and compiled once (index.html starts that before anything else), and
    // instantiated anew for every game.
    const compiledGame = window.quellixCompiled;

    const $ = (id) => document.getElementById(id);
    const screen = $('screen');
    const frame = $('frame');
    const stage = $('stage');
    const typing = $('typing');
    const gameOver = $('game-over');
    const gameOverText = $('game-over-text');
    const newGameButton = $('new-game');
    const muteButton = $('mute');
    const announceSwitch = $('announce');
    const replayFile = $('replay-file');
    const replayDownload = $('replay-download');
    const announcer = $('announcer');

    const rows = [];
    for (let row = 0; row < ROWS; ++row) {
        const element = document.createElement('div');
        element.textContent = BLANK_ROW;
        screen.appendChild(element);
        rows.push(element);
    }
    const shownRows = rows.map(() => BLANK_ROW);

    // ---- Settings the player chose, remembered across visits ----
    const settings = {
        read(name) {
            try { return localStorage.getItem('quellix.' + name) === 'on'; } catch { return false; }
        },
        write(name, on) {
            try { localStorage.setItem('quellix.' + name, on ? 'on' : 'off'); } catch { /* private mode */ }
        },
    };

    // ---- The bell: a short square tone, like a PC speaker ----
    // Browsers allow no sound before the player's first key or click; the tone is silent until then.
    const bell = {
        muted: settings.read('muted'),
        context: null,
        soundingUntil: 0,
        unlock() {
            if (this.context) {
                if (this.context.state === 'suspended') this.context.resume().catch(() => {});
                return;
            }
            const AudioContext = window.AudioContext || window.webkitAudioContext;
            if (!AudioContext) return;
            try { this.context = new AudioContext(); } catch { this.context = null; }
        },
        sound() {
            const context = this.context;
            if (this.muted || !context || context.state !== 'running') return;
            const now = context.currentTime;
            if (now < this.soundingUntil) return; // a burst of bells is one tone, not a roar
            const length = 0.2;
            const oscillator = context.createOscillator();
            const gain = context.createGain();
            oscillator.type = 'square';
            oscillator.frequency.value = 800;
            gain.gain.setValueAtTime(0, now);
            gain.gain.linearRampToValueAtTime(0.06, now + 0.005);
            gain.gain.setValueAtTime(0.06, now + length - 0.01);
            gain.gain.linearRampToValueAtTime(0, now + length);
            oscillator.connect(gain).connect(context.destination);
            oscillator.start(now);
            oscillator.stop(now + length);
            this.soundingUntil = now + length;
        },
    };
    let bells = 0;

    function showMute() {
        muteButton.textContent = bell.muted ? 'Sound off' : 'Sound on';
        muteButton.setAttribute('aria-pressed', String(bell.muted));
        muteButton.setAttribute('aria-label', bell.muted ? 'Bell muted; unmute' : 'Bell on; mute');
    }

    // ---- The screen ----
    function printableAscii(text) {
        for (let i = 0; i < text.length; ++i) {
            const c = text.charCodeAt(i);
            if (c < 0x20 || c > 0x7e) return false;
        }
        return true;
    }

    // A row's text. Glyphs beyond ASCII each get a box of one cell, so that a glyph the font lacks,
    // drawn from another font, cannot shift the grid. The row's text stays its 80 characters.
    function drawRow(index, text) {
        const element = rows[index];
        if (printableAscii(text)) {
            element.textContent = text;
            return;
        }
        const parts = document.createDocumentFragment();
        let run = '';
        for (const c of text) {
            const code = c.charCodeAt(0);
            if (code >= 0x20 && code <= 0x7e) {
                run += c;
                continue;
            }
            if (run) parts.appendChild(document.createTextNode(run));
            run = '';
            const glyph = document.createElement('span');
            glyph.className = 'glyph';
            glyph.textContent = c;
            parts.appendChild(glyph);
        }
        if (run) parts.appendChild(document.createTextNode(run));
        element.replaceChildren(parts);
    }

    function placeCursor(row, column) {
        screen.dataset.cursorRow = String(row);
        screen.dataset.cursorColumn = String(column);
        frame.style.setProperty('--row', String(row));
        frame.style.setProperty('--column', String(column));
    }

    // The cell size: the largest that fits the stage, in the VGA cell's 9:16.
    let emPerCell = 0.6;
    function measureFont() {
        const probe = document.createElement('span');
        probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;font-size:100px';
        probe.textContent = '0'.repeat(COLUMNS);
        frame.appendChild(probe);
        const width = probe.getBoundingClientRect().width;
        probe.remove();
        if (width > 0) emPerCell = width / COLUMNS / 100;
    }
    function fit() {
        const style = getComputedStyle(stage);
        const width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
        const height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
        if (width <= 0 || height <= 0) return;
        let cellWidth = Math.min(width / COLUMNS, (height / ROWS) * 9 / 16);
        if (cellWidth >= 6) cellWidth = Math.floor(cellWidth * 4) / 4; // crisper glyphs, same proportions
        frame.style.setProperty('--cell-w', cellWidth + 'px');
        frame.style.setProperty('--cell-h', (cellWidth * 16) / 9 + 'px');
        frame.style.fontSize = cellWidth / emPerCell + 'px';
    }

    // ---- Announcing printed lines to a screen reader (off unless switched on) ----
    // The lines a present brought: the new rows are matched against the old ones moved up by the
    // scroll that fits best, and what differs is spoken. A change of the cursor's row alone is the
    // echo of typing, which the player's own screen reader already speaks.
    const PRINT_ROWS = ROWS - 1;
    function announce(before, after, cursorRow) {
        if (!announceSwitch.checked) return;
        const shifted = (shift, row) => (row + shift < PRINT_ROWS ? before[row + shift] : BLANK_ROW);
        let bestShift = 0, bestMatches = -1;
        for (let shift = 0; shift < PRINT_ROWS; ++shift) {
            let matches = 0;
            for (let row = 0; row < PRINT_ROWS; ++row) if (after[row] === shifted(shift, row)) ++matches;
            if (matches > bestMatches) { bestMatches = matches; bestShift = shift; }
        }
        const changed = [];
        for (let row = 0; row < ROWS; ++row) {
            const old = row < PRINT_ROWS ? shifted(bestShift, row) : before[row];
            if (after[row] !== old) changed.push(row);
        }
        if (changed.length === 1 && changed[0] === cursorRow - 1) return;
        const lines = changed.map((row) => after[row].trimEnd()).filter((line) => line !== '');
        if (lines.length) announcer.textContent = lines.join('\n');
    }

    // ---- The key queue the game reads ----
    // Every key reaches the game through keys.push, and the game reads the time of day only through
    // the page's timeOfDay; the module records both, around its keyboard and clock, and hands the
    // replay's lines to replayWrite (web/page_main.cpp).
    const keys = {
        queue: [],
        head: 0,
        waiter: null,
        push(codes) {
            for (const code of codes) {
                if (this.waiter) {
                    const resolve = this.waiter;
                    this.waiter = null;
                    screen.dataset.waiting = 'false';
                    resolve(code);
                } else {
                    this.queue.push(code);
                }
            }
        },
        next() {
            if (this.head < this.queue.length) {
                const code = this.queue[this.head++];
                if (this.head === this.queue.length) this.clear();
                return code;
            }
            screen.dataset.waiting = 'true';
            return new Promise((resolve) => { this.waiter = resolve; });
        },
        clear() {
            this.queue = [];
            this.head = 0;
        },
    };

    // ---- One game: a module instance of quellix.wasm and its devices ----
    let game = null;

    // A replay to show: {bytes, name}; none for a game of the player's own.
    function startGame(replay = null) {
        keys.clear();
        keys.waiter = null;
        screen.dataset.ended = '';
        screen.dataset.waiting = 'false';
        screen.dataset.mode = replay ? 'replay' : 'play';
        document.body.classList.remove('ended');
        gameOver.hidden = true;
        const current = {module: null, running: true, replay, recorded: ''};
        // A game that another has replaced (a replay opened while it ran) is left waiting for good:
        // its timers and keys never wake it, and it draws and ends nothing.
        const live = () => game === current;
        const forever = () => new Promise(() => {});
        const page = {
            replayToPlay: replay ? replay.bytes : null,
            replaySpeed,
            // The lines of this game's replay, as the game writes them before each key wait.
            replayWrite(lines) { current.recorded += lines; },
            // The viewer's next key code within the time given, or -1 when the time is up.
            replayWait(milliseconds) {
                if (!live()) return forever();
                if (keys.head < keys.queue.length) return Promise.resolve(keys.next());
                return new Promise((resolve) => {
                    const timer = setTimeout(() => {
                        if (keys.waiter === answer) keys.waiter = null;
                        resolve(-1);
                    }, milliseconds);
                    const answer = (code) => {
                        clearTimeout(timer);
                        resolve(code);
                    };
                    keys.waiter = answer;
                });
            },
            replayRefused(line, message) {
                current.running = false;
                if (!live()) return;
                endOfGame(2, `${replay.name}:${line}: ${message}`);
            },
            replayEnded(status, stopped) {
                current.running = false;
                if (!live()) return;
                endOfGame(status, stopped ? 'The replay was stopped.' : 'The replay is over.');
            },
            nextKey: () => (live() ? keys.next() : forever()),
            discardTypedAhead: () => { if (live()) keys.clear(); },
            pause: (milliseconds) => (live() ? new Promise((resolve) => setTimeout(resolve, milliseconds)) : forever()),
            // The time of day in hundredths since midnight, read through Date.
            timeOfDay() {
                const now = new Date();
                return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
                    Math.floor(now.getMilliseconds() / 10);
            },
            present(glyphs, changedRows, cursorRow, cursorColumn) {
                if (!live()) return;
                const before = shownRows.slice();
                for (let row = 0; row < ROWS; ++row) {
                    if (!(changedRows & (1 << row))) continue;
                    const text = String.fromCharCode.apply(null, glyphs.subarray(row * COLUMNS, (row + 1) * COLUMNS));
                    if (text === shownRows[row]) continue;
                    shownRows[row] = text;
                    drawRow(row, text);
                }
                placeCursor(cursorRow, cursorColumn);
                announce(before, shownRows, cursorRow);
            },
            bell() {
                if (!live()) return;
                ++bells;
                screen.dataset.bells = String(bells);
                bell.sound();
            },
            gameEnded(status) {
                current.running = false;
                if (!live()) return;
                endOfGame(status, 'The game is over.');
            },
            gameFailed(what) {
                current.running = false;
                if (!live()) return;
                console.error('quellix: internal error: ' + what);
                endOfGame(70, 'The game stopped on an internal error.');
            },
        };
        game = current;
        createQuellix({
            page,
            print: (text) => console.log(text),
            printErr: (text) => console.error(text),
            onAbort: (what) => page.gameFailed(String(what)),
            instantiateWasm(imports, receiveInstance) {
                compiledGame.then((compiled) => WebAssembly.instantiate(compiled, imports)
                    .then((instance) => receiveInstance(instance, compiled)))
                    .catch((error) => page.gameFailed(String(error)));
                return {}; // the exports come later, through receiveInstance
            },
        }).then((module) => {
            current.module = module;
            if (game === current) flushEarlyEvents();
        }, (error) => page.gameFailed(String(error)));
    }

    function endOfGame(status, text) {
        keys.waiter = null;
        screen.dataset.waiting = 'false';
        screen.dataset.ended = String(status);
        document.body.classList.add('ended');
        gameOverText.textContent = text;
        gameOver.hidden = false;
        if (document.activeElement === typing || document.activeElement === document.body) newGameButton.focus();
    }

    const playing = () => game !== null && game.running;

    // ---- Replays ----
    // ?replay-speed=X: every pause between a replay's keys X times as long (0: none), as --speed X.
    const replaySpeed = (() => {
        const given = new URLSearchParams(location.search).get('replay-speed');
        const speed = given === null || !/^[0-9]*\.?[0-9]+$/.test(given) ? 1 : Number(given);
        return speed <= 1000 ? speed : 1;
    })();
    function twoDigits(number) { return String(number).padStart(2, '0'); }
    function saveReplay() {
        if (!game) return;
        // A replay being shown is saved as the file it came from.
        const blob = game.replay ? new Blob([game.replay.bytes]) : new Blob([game.recorded], {type: 'text/plain'});
        const now = new Date();
        const name = game.replay ? game.replay.name : `quellix-${now.getFullYear()}-${twoDigits(now.getMonth() + 1)}-` +
            `${twoDigits(now.getDate())}-${twoDigits(now.getHours())}${twoDigits(now.getMinutes())}${twoDigits(now.getSeconds())}.replay`;
        if (replayDownload.href) URL.revokeObjectURL(replayDownload.href);
        replayDownload.href = URL.createObjectURL(blob);
        replayDownload.download = name;
        replayDownload.click();
    }
    // The replay reader refuses a file beyond its limit (16 MiB) by itself, and one byte past the
    // limit is all it needs to see of one: a huge file is never copied whole into the game's memory.
    const replayLimit = 16 * 1024 * 1024;
    function openReplay() {
        const file = replayFile.files && replayFile.files[0];
        if (!file) return;
        replayFile.value = ''; // so that the same file can be chosen again, read or not
        file.slice(0, replayLimit + 1).arrayBuffer().then((buffer) => {
            startGame({bytes: new Uint8Array(buffer), name: file.name});
            typing.focus({preventScroll: true});
        }, (error) => console.error('quellix: cannot read ' + file.name + ': ' + error));
    }

    // ---- Decoding keys (web/browser_key.hpp, in the module) ----
    function answerAt(module, pointer) {
        const at = pointer >> 2;
        const heap = module.HEAP32;
        const count = heap[at + 1];
        return {use: heap[at], keys: Array.from(heap.subarray(at + 2, at + 2 + count))};
    }
    // The game's module is waiting inside a key read while these run, so they call its exports
    // directly (ccall would wait for the game).
    const utf8 = new TextEncoder();
    function decodeEvent(module, key, code, modifiers) {
        const keyBytes = utf8.encode(key);
        const codeBytes = utf8.encode(code);
        const buffer = module._quellix_key_buffer(keyBytes.length + codeBytes.length);
        module.HEAPU8.set(keyBytes, buffer);
        module.HEAPU8.set(codeBytes, buffer + keyBytes.length);
        return answerAt(module, module._quellix_decode_key_event(buffer, keyBytes.length, codeBytes.length, modifiers));
    }
    function decodeText(module, text) {
        const bytes = utf8.encode(text);
        const buffer = module._quellix_key_buffer(bytes.length);
        module.HEAPU8.set(bytes, buffer);
        return answerAt(module, module._quellix_decode_text(buffer, bytes.length)).keys;
    }

    // Events that come before the module is ready wait for it, in order.
    let earlyEvents = [];
    function flushEarlyEvents() {
        const waiting = earlyEvents;
        earlyEvents = [];
        for (const feed of waiting) feed(game.module);
    }
    function whenReady(feed) {
        if (game && game.module) feed(game.module);
        else earlyEvents.push(feed);
    }

    function modifiersOf(event) {
        let modifiers = 0;
        if (event.shiftKey) modifiers |= SHIFT;
        if (event.ctrlKey) modifiers |= CTRL;
        if (event.altKey) modifiers |= ALT;
        if (event.metaKey) modifiers |= META;
        if (event.getModifierState && event.getModifierState('AltGraph')) modifiers |= ALT_GRAPH;
        if (event.isComposing || event.keyCode === 229) modifiers |= COMPOSING;
        return modifiers;
    }

    function typeKeys(codes) {
        if (!playing() || codes.length === 0) return;
        keys.push(codes);
    }
    function typeText(text) {
        if (!text || !playing()) return;
        whenReady((module) => typeKeys(decodeText(module, text)));
    }
    // A key the page itself presses (the buttons, Enter and Backspace of an on-screen keyboard).
    function pressKey(key, code, modifiers) {
        if (!playing()) return;
        whenReady((module) => {
            const decoded = decodeEvent(module, key, code, modifiers);
            if (decoded.use === USE_GAME) typeKeys(decoded.keys);
        });
    }

    // Keys the game uses are the game's while the page has the focus: Tab does not move the focus,
    // Backspace does not navigate, Ctrl+R and F5 do not reload.
    let composingLive = false;
    let lastKeyWasUnnamed = false;
    function onKeyDown(event) {
        if (event.isTrusted) bell.unlock();
        if (!playing()) return;
        const modifiers = modifiersOf(event);
        lastKeyWasUnnamed = event.key === 'Unidentified' || (event.keyCode === 229 && event.key !== 'Process');
        const key = event.key || 'Unidentified';
        const code = event.code || '';
        if (game.module) {
            const decoded = decodeEvent(game.module, key, code, modifiers);
            if (decoded.use !== USE_GAME) return;
            event.preventDefault();
            typeKeys(decoded.keys);
            return;
        }
        // Before the module is ready: keep the key, and keep it from the browser unless it is the
        // browser's own (a modifier, Meta) or an input method's.
        if (event.metaKey || modifiers & COMPOSING || key === 'Dead' || key.length > 1 && /^(Shift|Control|Alt|AltGraph|Meta|CapsLock|NumLock|F11|F12)$/.test(key)) return;
        event.preventDefault();
        whenReady((module) => {
            const decoded = decodeEvent(module, key, code, modifiers);
            if (decoded.use === USE_GAME) typeKeys(decoded.keys);
        });
    }

    // Text that the hidden input receives without a key the game could name: on-screen keyboards,
    // dead keys, input methods, pastes and drops. It is typed as keys and never kept in the input.
    function onBeforeInput(event) {
        if (!playing()) return;
        switch (event.inputType) {
        case 'insertCompositionText':
            return; // the composition's own events follow it
        case 'insertText':
        case 'insertReplacementText':
            typeText(event.data ?? (event.dataTransfer && event.dataTransfer.getData('text/plain')));
            break;
        case 'insertFromPaste':
        case 'insertFromDrop':
        case 'insertFromYank':
            typeText((event.dataTransfer && event.dataTransfer.getData('text/plain')) ?? event.data);
            break;
        case 'insertLineBreak':
        case 'insertParagraph':
            pressKey('Enter', 'Enter', 0);
            break;
        case 'deleteContentBackward':
            pressKey('Backspace', 'Backspace', 0);
            break;
        case 'deleteContentForward':
            pressKey('Delete', 'Delete', 0);
            break;
        default:
            break; // formatting, undo and the like: nothing for the game
        }
        if (event.cancelable) event.preventDefault();
    }

    // A composition that an on-screen keyboard makes (it names no key) reaches the game as it grows:
    // each change is typed as the Backspaces and characters that turn the old text into the new. A
    // dead key's or an input method's composition is typed once it is complete.
    let composed = '';
    function retype(text) {
        let common = 0;
        while (common < composed.length && common < text.length && composed[common] === text[common]) ++common;
        for (let i = composed.length; i > common; --i) pressKey('Backspace', 'Backspace', 0);
        typeText(text.slice(common));
        composed = text;
    }
    function onCompositionStart() {
        composingLive = lastKeyWasUnnamed;
        composed = '';
    }
    function onCompositionUpdate(event) {
        if (composingLive && playing()) retype(event.data || '');
    }
    function onCompositionEnd(event) {
        if (composingLive) retype(event.data || '');
        else typeText(event.data || '');
        composed = '';
        composingLive = false;
        resetTyping();
    }

    // The input holds one blank, selected: with nothing but a selection in it there is no caret,
    // whose blinking would wake the page twice a second, and an on-screen keyboard's Backspace
    // always has something to delete. Whatever is typed into it is taken back out.
    function resetTyping() {
        if (typing.value !== ' ') typing.value = ' ';
        if (typing.selectionStart !== 0 || typing.selectionEnd !== 1) typing.setSelectionRange(0, 1);
    }

    function onPaste(event) {
        if (!playing()) return;
        event.preventDefault();
        typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
    }

    // A tap or click on the screen puts the focus where keys arrive, which on a phone brings up its
    // keyboard; a click that selected text leaves the selection for copying.
    function focusTyping() {
        if (!playing()) return;
        const selection = window.getSelection();
        if (selection && !selection.isCollapsed) return;
        typing.focus({preventScroll: true});
    }

    function onButton(handler) {
        return (event) => {
            bell.unlock();
            handler(event);
            if (playing()) typing.focus({preventScroll: true});
        };
    }

    // ---- Wiring ----
    measureFont();
    fit();
    showMute();
    announceSwitch.checked = settings.read('announce');
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
    if (document.fonts && document.fonts.ready) document.fonts.ready.then(() => { measureFont(); fit(); });

    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('pointerdown', (event) => { if (event.isTrusted) bell.unlock(); }, true);
    document.addEventListener('paste', onPaste, true);
    typing.addEventListener('beforeinput', onBeforeInput);
    typing.addEventListener('input', (event) => { if (!event.isComposing) resetTyping(); });
    typing.addEventListener('focus', resetTyping);
    typing.addEventListener('select', () => { if (!composed) resetTyping(); });
    typing.addEventListener('compositionstart', onCompositionStart);
    typing.addEventListener('compositionupdate', onCompositionUpdate);
    typing.addEventListener('compositionend', onCompositionEnd);
    stage.addEventListener('click', focusTyping);

    $('legend-key').addEventListener('click', onButton(() => pressKey('t', 'KeyT', CTRL)));
    $('break-key').addEventListener('click', onButton(() => pressKey('Pause', 'Pause', CTRL)));
    muteButton.addEventListener('click', onButton(() => {
        bell.muted = !bell.muted;
        settings.write('muted', bell.muted);
        showMute();
    }));
    announceSwitch.addEventListener('change', onButton(() => {
        settings.write('announce', announceSwitch.checked);
        announcer.textContent = '';
    }));
    newGameButton.addEventListener('click', onButton(() => startGame()));
    $('save-replay').addEventListener('click', onButton(saveReplay));
    $('open-replay').addEventListener('click', onButton(() => replayFile.click()));
    replayFile.addEventListener('change', openReplay);

    if ('serviceWorker' in navigator && location.protocol !== 'file:') {
        navigator.serviceWorker.register('sw.js').catch((error) => console.warn('quellix: offline play unavailable: ' + error));
    }

    // For the benchmark and other tools outside the page: the size of the game's WebAssembly memory.
    window.quellix = Object.freeze({wasmMemoryBytes: () => (game && game.module ? game.module.HEAPU8.length : 0)});

    resetTyping();
    startGame();
    typing.focus({preventScroll: true});
})();
