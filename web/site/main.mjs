// The browser page of Quellix: the page's side of the three devices (keys, screen and bell, clock)
// under the game compiled to WebAssembly (quellix.js and quellix.wasm, made by `make web`).
//
// The game runs blocking C++; each key read is an awaited promise (Asyncify). Keys go into one
// queue, and the game takes them in order. While the game waits, nothing runs: no timer, no
// animation frame (the cursor blinks by CSS).
//
// The modules, by concern: bridge.mjs (every call to and from the module), game.mjs (one game at a
// time), screen.mjs, key_queue.mjs, keys.mjs (key events, compositions, pastes), bell.mjs,
// replays.mjs, controls.mjs; and the rules apart from the page: announce.mjs, typing_rules.mjs,
// replay_rules.mjs, preload_keys.mjs (made at build time from the key decoding).
import {createBell} from './bell.mjs';
import {settings, wireControls} from './controls.mjs';
import {createGames} from './game.mjs';
import {createKeyQueue} from './key_queue.mjs';
import {wireKeys} from './keys.mjs';
import {keptKeys} from './preload_keys.mjs';
import {replaySpeedText} from './replay_rules.mjs';
import {createScreen} from './screen.mjs';

const $ = (id) => document.getElementById(id);
const typing = $('typing');

const screen = createScreen({screen: $('screen'), frame: $('frame'), stage: $('stage')});
const queue = createKeyQueue({onWaiting: (waiting) => screen.setWaiting(waiting)});
const bell = createBell({muted: settings.read('muted')});
let controls = null;
const games = createGames({
    compiled: window.quellixCompiled,
    screen, queue, bell,
    announce: (before, after, cursorRow) => controls.announce(before, after, cursorRow),
    announcing: () => controls.announcing(),
    began: () => controls.began(),
    ended: (text) => controls.ended(text),
    replaySpeedText: replaySpeedText(location.search),
});
const keys = wireKeys({typing, stage: $('stage'), queue, games, bell, keptKeys});
controls = wireControls({$, typing, keys, games, bell});

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('quellix: offline play unavailable: ' + error));
}

// For the benchmark and other tools outside the page: the size of the game's WebAssembly memory.
window.quellix = Object.freeze({wasmMemoryBytes: games.memoryBytes});

keys.resetTyping();
games.start();
typing.focus({preventScroll: true});
