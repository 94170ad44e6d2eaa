// The browser page of Quellix: the page's side of the three devices (keys, screen and bell, clock)
// under the game compiled to WebAssembly (quellix.js and quellix.wasm, made by `make web`).
//
// The game runs blocking C++; each key read is an awaited promise (Asyncify). Keys go into one
// queue, and the game takes them in order. While the game waits, nothing runs: no timer, no
// animation frame (the cursor blinks by CSS).
//
// The modules, by concern: bridge.mjs (every call to and from the module), game.mjs (one game at a
// time), screen.mjs, layout.mjs (the cell size and the view), view_rules.mjs (which view a frame needs), key_queue.mjs, keys.mjs (key events, compositions,
// pastes), bell.mjs, storage.mjs (every name kept in the browser's storage, and the settings),
// save.mjs (the game kept in the browser), share.mjs (replays as links), replays.mjs (replays as
// files), playback.mjs (a replay's pace); the controls: control_row.mjs (the row and its More
// panel), button_actions.mjs (what every control's action does), game_buttons.mjs (Legend, Break,
// New game, the game-over line), switches.mjs (Sound, 4:3, the 40-column view, Announce), share_line.mjs,
// keep_lines.mjs (the offer to continue, the notice about keeping), playback_bar.mjs,
// load_notice.mjs; first_load.mjs (what runs before this module: index.html's inline scripts,
// inline/*.mjs); and the rules apart from the page: announce.mjs, typing_rules.mjs,
// replay_rules.mjs, preload_keys.mjs (made at build time from the key decoding).
//
// How a module of the page is made (a new one follows it):
// - it exports a create function taking its elements and its collaborators, and answers an object
//   of what the others may call; it keeps no state at its top level (constants only) and looks up
//   no element: this file alone looks up elements by id (and the inline scripts' entries,
//   inline/*.mjs, the few they need before it runs), and makes the modules in an order where each
//   is made after what it takes;
// - it may listen on its own elements; listeners on the window or the document for keys and
//   pointers are this file's, registered in one place below in the order they run: the module
//   answers the handlers;
// - it names no storage key (storage.mjs has them all) and sets nothing on window (window.quellix,
//   below, is the page's one global);
// - what can be tested without a browser is in a module of its own, tested by node
//   (tests/web/NAME.test.mjs).
//
// On load the page shows the replay its address's fragment holds (#replay=...), or goes on with
// the game this tab keeps, or starts a new one and offers to go on with an unfinished game of a
// closed tab.
import {createBell} from './bell.mjs';
import {createButtonActions} from './button_actions.mjs';
import {createControlRow} from './control_row.mjs';
import {createGameButtons} from './game_buttons.mjs';
import {echoEarlyKey} from './first_load.mjs';
import {createGames} from './game.mjs';
import {createKeepLines} from './keep_lines.mjs';
import {createKeyQueue} from './key_queue.mjs';
import {createKeys} from './keys.mjs';
import {createLoadNotice} from './load_notice.mjs';
import {createPlayback} from './playback.mjs';
import {createPlaybackBar} from './playback_bar.mjs';
import {keptKeys} from './preload_keys.mjs';
import {replaySpeedText} from './replay_rules.mjs';
import {createReplayButtons} from './replays.mjs';
import {createSaves} from './save.mjs';
import {createScreen} from './screen.mjs';
import {createShareLine} from './share_line.mjs';
import {DAMAGED, replayInFragment, replayOfData} from './share.mjs';
import {createSettings, storageOf} from './storage.mjs';
import {createSwitches} from './switches.mjs';

// window.quellix, the page's one global. index.html's first script (inline/head.mjs) leaves there
// what this module takes, `boot`: {compiled, earlyKeys, layout}; then, for tests, the benchmark and
// other tools outside the page, it holds wasmMemoryBytes() (the size of the game's WebAssembly
// memory) and savedCharacters() (what the kept games take in localStorage).
const {boot} = window.quellix;

const $ = (id) => document.getElementById(id);
const typing = $('typing');
const focusKeys = () => typing.focus({preventScroll: true});
const settings = createSettings(storageOf(window, 'localStorage'));

// ---- The page's parts, each made after what it takes. What a part is told later (the games tell
// the controls, a control starts a game) goes through the functions at the end of this file. ----
const screen = createScreen({screen: $('screen'), frame: $('frame'), cursorParts: [$('cursor'), typing], layout: boot.layout});
const queue = createKeyQueue({onWaiting: waitingChanged});
const bell = createBell({muted: settings.isOn('muted')});
const saves = createSaves({
    storage: storageOf(window, 'localStorage'), session: storageOf(window, 'sessionStorage'), locks: navigator.locks || null,
    page: window, trouble: keepingTrouble,
});
const playback = createPlayback({queue, restart: restartReplay, view: showPlayback});
const games = createGames({
    compiled: boot.compiled,
    screen, queue, bell, announce, announcing, began, ended, refused, loaded, unloadable,
    replaySpeedText: replaySpeedText(location.search),
    saves, playback, notice,
});
window.quellix = Object.freeze({wasmMemoryBytes: games.memoryBytes, savedCharacters: () => saves.usedCharacters()});

// The visual viewport's box (what an on-screen keyboard or a zoom leaves in view), in CSS pixels.
function viewport() {
    const visual = window.visualViewport;
    if (!visual) return {top: 0, left: 0, width: document.documentElement.clientWidth, height: window.innerHeight};
    return {top: visual.offsetTop, left: visual.offsetLeft, width: visual.width, height: visual.height};
}
const row = createControlRow({bar: $('bar'), row: $('buttons'), more: $('more'), panel: $('more-panel'), items: $('more-items'), focusKeys, viewport});
const actions = createButtonActions({bell, row, games, focusKeys});
const playbackBar = createPlaybackBar({
    bar: $('playback'), pause: $('pb-pause'), step: $('pb-step'), slower: $('pb-slower'), faster: $('pb-faster'), rate: $('pb-rate'),
    seek: $('pb-seek'), position: $('pb-position'), games, playback, arrange: row.arrange,
});
const keys = createKeys({
    typing, stage: $('stage'), screenRegion: $('screen'), queue, games, bell, keptKeys, controls: row, viewerKey: playbackBar.viewerKey,
    echoEarly: (event) => echoEarlyKey(document, event),
});
const gameButtons = createGameButtons({
    legend: $('legend-key'), breakKey: $('break-key'), restart: $('restart'),
    line: $('game-over'), lineText: $('game-over-text'), lineNewGame: $('new-game'),
    typing, row, keys, games, newGame, action: actions.action, focusKeys, confirm: (question) => window.confirm(question),
});
const switches = createSwitches({
    mute: $('mute'), shape: $('shape'), narrow: $('narrow'), announceSwitch: $('announce'), announcer: $('announcer'),
    settings, bell, screen, action: actions.action,
});
const loadNotice = createLoadNotice({noticeText: $('notice-text'), loadedBytes: $('loaded-bytes'), reload: $('reload')});
const shareLine = createShareLine({button: $('share'), line: $('share-line'), link: $('share-link'), games, arrange: row.arrange});
const keepLines = createKeepLines({
    lines: $('row-lines'), notice: $('keep-notice'), offerLine: $('continue-offer'), accept: $('continue-game'), dismiss: $('continue-dismiss'),
    continueOffered, focusKeys, arrange: row.arrange,
});
createReplayButtons({
    save: $('save-replay'), open: $('open-replay'), file: $('replay-file'), download: $('replay-download'),
    games, showReplay, action: actions.action, focusKeys,
});
const tapHint = $('tap-hint');

// ---- The key and pointer listeners on the window and the document, all of them, in the order
// they run (for one target and phase, a browser calls them in the order they were added):
// - keydown on the window, capturing (before any element's):
//   1. the keys (keys.mjs): a replay's playback keys, Esc and Shift+F12 in the controls, the game's
//      keys (index.html's listener, which kept the keys pressed before this module, is removed
//      below, once these are added);
//   2. the button actions (button_actions.mjs): what follows is worked from the keyboard;
// - pointerdown on the window, capturing: 1. the bell may sound from then on, and a mouse press on
//   the screen may be a drag that selects (keys.mjs); 2. what follows is worked by a pointer
//   (button_actions.mjs); pointerup and pointercancel: the press is over (keys.mjs);
// - pointerdown on #stage (a touch screen only): the tap hint goes, at the first tap;
// - pointerdown on the document, bubbling (after the element's own): a pointer outside the More
//   panel closes it (control_row.mjs);
// - paste on the document, capturing: the pasted text typed (keys.mjs); copy, capturing: the
//   screen's selected text as its rows show it (keys.mjs).
// Between the capturing and the bubbling ones run those of the modules' own elements: Esc in the
// More panel closes it (control_row.mjs), the hidden input's (keys.mjs), the controls' clicks. ----
/** @type {Array<[EventTarget, string, (event: any) => void, boolean]>} */
const listeners = [
    [window, 'keydown', keys.keyDown, true],
    [window, 'keydown', actions.keyDown, true],
    [window, 'pointerdown', keys.pointerDown, true],
    [window, 'pointerdown', actions.pointerDown, true],
    [window, 'pointerup', keys.pointerUp, true],
    [window, 'pointercancel', keys.pointerUp, true],
    [document, 'pointerdown', row.pointerDown, false],
    [document, 'paste', keys.paste, true],
    [document, 'copy', keys.copy, true],
];
for (const [target, type, listener, capture] of listeners) target.addEventListener(type, listener, capture);
// "Tap the screen to type" on a touch screen, until the first tap: a line of text, and a tap on it
// is one on the screen (the game takes the keys, the on-screen keyboard opens). In landscape it
// takes a place in the row of controls, which is arranged again once it has gone.
if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    tapHint.hidden = false;
    const tapped = () => {
        tapHint.hidden = true;
        row.arrange();
    };
    $('stage').addEventListener('pointerdown', tapped, {once: true});
    tapHint.addEventListener('click', () => {
        tapped();
        if (games.playing()) focusKeys();
    });
}
window.addEventListener('hashchange', () => {
    const link = replayInFragment(location.hash);
    if (link) openLink(link);
});
// The cursor blinks only while the page has the focus.
window.addEventListener('blur', () => document.body.classList.add('unfocused'));
window.addEventListener('focus', () => document.body.classList.remove('unfocused'));

// Offline play: the service worker fetches every file of the site when it installs, which waits
// until the first page is up (the game waiting for a key, or the page loaded a second ago) rather
// than share the network and the processor with it.
let offlineAsked = false;
// The links the page was asked to open (openLink): the last one is the one to show.
let linksAsked = 0;
if (document.readyState === 'complete') setTimeout(askOffline, 1000);
else window.addEventListener('load', () => setTimeout(askOffline, 1000), {once: true});

// ---- The page starts ----
row.show();
screen.onResize(switches.resized);
screen.onResize(row.arrange);
keys.resetTyping();
focusKeys();
games.expect();
// The keys pressed before this module started (index.html kept them): now this page's.
window.removeEventListener('keydown', boot.earlyKeys.listener, true);
keys.typeEarly(boot.earlyKeys.events.splice(0));
const claimed = saves.claim();
const link = replayInFragment(location.hash);
if (link) {
    openLink(link);
    // The tab's own game, unfinished, waits to be gone on with.
    claimed.then(({text, offer}) => {
        if (text !== null) keepLines.offer({text});
        else if (offer) keepLines.offer(offer);
    });
} else {
    claimed.then(({text, offer}) => {
        games.start(null, {saved: text});
        if (offer) keepLines.offer(offer);
    });
}

// ---- What the parts are told, and what they ask of the page ----
function waitingChanged(waiting) {
    if (waiting) switches.speak();
    screen.setWaiting(waiting);
    if (waiting) askOffline();
}
function askOffline() {
    if (offlineAsked || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    offlineAsked = true;
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('quellix: offline play unavailable: ' + error));
}
function keepingTrouble(text, error) {
    console.warn('quellix: ' + text + (error ? ' (' + error + ')' : ''));
    keepLines.notice(text);
}
function notice(text) { keepLines.notice(text); }
function announce(before, after, cursorRow) { switches.announce(before, after, cursorRow); }
function announcing() { return switches.announcing(); }
function began(replay) {
    gameButtons.began();
    playbackBar.began(replay);
    shareLine.began();
}
function ended(text) {
    switches.speak(text);
    gameButtons.ended(text);
}
function refused() { playbackBar.hide(); }
function loaded() { loadNotice.loaded(); }
function unloadable() {
    loadNotice.unloadable();
    gameButtons.withoutGame();
    loadNotice.offerReload();
}
function showPlayback(state) { playbackBar.show(state); }
function restartReplay(at) { showReplay(games.current().replay, at); }

// A replay from its start, or from the page after `at` keys; a restart keeps the pace and the pause.
// The player's own game that a replay replaces is offered back: it stays kept, and Continue it goes
// on with it after the replay (New game, instead, starts afresh).
function showReplay(replay, at = 0) {
    const current = games.current();
    if (current && !current.replay && current.running && current.recorded) keepLines.offer({text: current.recorded});
    const state = replay === current?.replay ? playback.state() : null;
    playback.reset({at});
    if (state) playback.resume(state);
    games.start(replay);
}
function newGame() {
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
    games.start();
    focusKeys();
}
async function continueOffered(offer) {
    const text = offer.text ?? await saves.adopt(offer.id);
    if (text === null) {
        keepLines.notice('That game is no longer kept: another tab has it, or it is gone.');
        return;
    }
    if (location.hash) history.replaceState(null, '', location.pathname + location.search);
    games.start(null, {saved: text});
    focusKeys();
}
// The replay a link holds; a damaged link is one plain line. Reading a link takes a while: one read
// after another link came, or after another game began, is no longer wanted (linksAsked).
async function openLink(fragment) {
    const asked = ++linksAsked;
    const shown = games.current();
    const bytes = await replayOfData(fragment.data);
    if (asked !== linksAsked || games.current() !== shown) return;
    if (bytes === null) games.refuse(DAMAGED);
    else showReplay({bytes, name: 'replay link', link: true}, fragment.at);
}
