// The browser page of Quellix: the page's side of the three devices (keys, screen and bell, clock)
// under the game compiled to WebAssembly (quellix.js and quellix.wasm, made by `make web`).
//
// The game runs blocking C++; each key read is an awaited promise (Asyncify). Keys go into one
// queue, and the game takes them in order. While the game waits, nothing runs: no timer, no
// animation frame (the cursor blinks by CSS).
//
// The modules, by concern: bridge.mjs (every call to and from the module), game.mjs (one game at a
// time), screen.mjs, key_queue.mjs, keys.mjs (key events, compositions, pastes), bell.mjs,
// replays.mjs, controls.mjs, save.mjs (the game kept in the browser), share.mjs (replays as links),
// playback.mjs (a replay's pace and controls), session.mjs (their controls); and the rules apart
// from the page: announce.mjs, typing_rules.mjs, replay_rules.mjs, preload_keys.mjs (made at build
// time from the key decoding).
//
// On load the page shows the replay its address's fragment holds (#replay=...), or goes on with
// the game this tab keeps, or starts a new one and offers to go on with an unfinished game of a
// closed tab.
import {createBell} from './bell.mjs';
import {settings, wireControls} from './controls.mjs';
import {createGames} from './game.mjs';
import {createKeyQueue} from './key_queue.mjs';
import {wireKeys} from './keys.mjs';
import {createPlayback} from './playback.mjs';
import {keptKeys} from './preload_keys.mjs';
import {replaySpeedText} from './replay_rules.mjs';
import {createSaves} from './save.mjs';
import {createScreen} from './screen.mjs';
import {wireSession} from './session.mjs';
import {DAMAGED, replayInFragment, replayOfData} from './share.mjs';

const $ = (id) => document.getElementById(id);
const typing = $('typing');

const screen = createScreen({screen: $('screen'), frame: $('frame')});
const queue = createKeyQueue({onWaiting: (waiting) => {
    screen.setWaiting(waiting);
    if (waiting) askOffline();
}});
const bell = createBell({muted: settings.read('muted')});
let controls = null;
let session = null;
// Storage a private mode refuses may throw even when looked at.
const storageOf = (name) => { try { return window[name]; } catch { return null; } };
const saves = createSaves({
    storage: storageOf('localStorage'), session: storageOf('sessionStorage'), locks: navigator.locks || null, page: window,
    trouble: (text, error) => {
        console.warn('quellix: ' + text + (error ? ' (' + error + ')' : ''));
        session.notice(text);
    },
});
const playback = createPlayback({
    queue,
    restart: (at) => showReplay(games.current().replay, at),
    view: (state) => session.showPlayback(state),
});
const games = createGames({
    compiled: window.quellixCompiled,
    screen, queue, bell,
    announce: (before, after, cursorRow) => controls.announce(before, after, cursorRow),
    announcing: () => controls.announcing(),
    began: (replay) => {
        controls.began();
        session.began(replay);
    },
    ended: (text) => controls.ended(text),
    loaded: () => controls.loaded(),
    unloadable: () => controls.unloadable(),
    replaySpeedText: replaySpeedText(location.search),
    saves, playback,
    notice: (text) => session.notice(text),
});
// A replay from its start, or from the page after `at` keys; a restart keeps the pace and the pause.
// The player's own game that a replay replaces is offered back: it stays kept, and Continue it goes
// on with it after the replay (New game, instead, starts afresh).
function showReplay(replay, at = 0) {
    const current = games.current();
    if (current && !current.replay && current.running && current.recorded) session.offer({text: current.recorded});
    const state = replay === current?.replay ? playback.state() : null;
    playback.reset({at});
    if (state) playback.resume(state);
    games.start(replay);
}
const focusKeys = () => typing.focus({preventScroll: true});
function newGame() {
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
    games.start();
    focusKeys();
}
const keys = wireKeys({typing, stage: $('stage'), queue, games, bell, keptKeys, viewerKey: (event) => session.viewerKey(event)});
controls = wireControls({$, typing, keys, games, bell, screen, newGame, showReplay});
session = wireSession({
    $, games, playback, newGame, focusKeys,
    async continueOffered(offer) {
        const text = offer.text ?? await saves.adopt(offer.id);
        if (text === null) {
            session.notice('That game is no longer kept: another tab has it, or it is gone.');
            return;
        }
        if (location.hash) history.replaceState(null, '', location.pathname + location.search);
        games.start(null, {saved: text});
        focusKeys();
    },
});

// The replay a link holds; a damaged link is one plain line.
async function openLink(link) {
    const bytes = await replayOfData(link.data);
    if (bytes === null) games.refuse(DAMAGED);
    else showReplay({bytes, name: 'replay link'}, link.at);
}
window.addEventListener('hashchange', () => {
    const link = replayInFragment(location.hash);
    if (link) openLink(link);
});
keys.useControls(controls);

// The cursor blinks only while the page has the focus.
window.addEventListener('blur', () => document.body.classList.add('unfocused'));
window.addEventListener('focus', () => document.body.classList.remove('unfocused'));

// Offline play: the service worker fetches every file of the site when it installs, which waits
// until the first page is up (the game waiting for a key, or the page loaded a second ago) rather
// than share the network and the processor with it.
let offlineAsked = false;
function askOffline() {
    if (offlineAsked || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    offlineAsked = true;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('quellix: offline play unavailable: ' + error));
}
if (document.readyState === 'complete') setTimeout(askOffline, 1000);
else window.addEventListener('load', () => setTimeout(askOffline, 1000), {once: true});

// For the benchmark and other tools outside the page: the size of the game's WebAssembly memory.
window.quellix = Object.freeze({wasmMemoryBytes: games.memoryBytes, savedCharacters: () => saves.usedCharacters()});

keys.resetTyping();
focusKeys();
games.expect();
// The keys pressed before this script started (index.html kept them): now this page's.
window.removeEventListener('keydown', window.quellixEarlyKeys.listener, true);
keys.typeEarly(window.quellixEarlyKeys.events.splice(0));
const claimed = saves.claim();
const link = replayInFragment(location.hash);
if (link) {
    openLink(link);
    // The tab's own game, unfinished, waits to be gone on with.
    claimed.then(({text, offer}) => {
        if (text !== null) session.offer({text});
        else if (offer) session.offer(offer);
    });
} else {
    claimed.then(({text, offer}) => {
        games.start(null, {saved: text});
        if (offer) session.offer(offer);
    });
}
