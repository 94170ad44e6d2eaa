// Keys and composition: the browser's key events, input events, compositions and pastes, turned into
// the game's key codes by the key decoding (through bridge.mjs) and pushed into the key queue.
//
// Keys the game uses are the game's while the screen has the focus: Tab does not move the focus,
// Backspace does not navigate, Ctrl+R and F5 do not reload. Shift+F12, which the game never gets
// (its function keys are F1 to F10), moves the focus to the controls below the screen; there a
// control takes its own keys (Space, Enter, Tab), and Esc goes back to the game.
//
// Copying is as on a terminal's page: a mouse drag over the screen selects its text while the game
// runs (the press leaves the focus on the screen, where the game's keys still arrive); with a
// selection on the screen Ctrl+C (or the menu's Copy) copies it, the characters the screen shows,
// rows joined by line ends and trailing blanks dropped; without one Ctrl+C is the game's break. A
// click that selects nothing gives the keys to the input again.
import {USE_GAME} from './bridge.mjs';
import {browserKeepsBeforeLoad, inputOf, isToControlsKey, modifiersOf, retype} from './typing_rules.mjs';

// `typing`: the input where keys arrive; `stage`: what a tap or click focuses it from;
// `screenRegion`: #screen, which Tab reaches. `keptKeys`: the keys the browser keeps before the
// module has loaded (preload_keys.mjs). `viewerKey(event)`: whether a key event is one of a
// replay's playback controls, which it acts on. `controls`: the row of controls (control_row.mjs:
// focusFirst(), escape()). `echoEarly(event)` shows a key typed before the module is ready
// (first_load.mjs). The key, pointer and paste listeners on the window and the document are
// the page's to register, in its order (main.mjs): the answer's keyDown, pointerDown, pointerUp,
// paste and copy.
export function createKeys({typing, stage, screenRegion, queue, games, bell, keptKeys, controls, viewerKey = /** @type {(event: KeyboardEvent) => boolean} */ (() => false),
                            echoEarly = /** @type {(event: KeyboardEvent) => void} */ (() => {})}) {
    const playing = games.playing;
    // The focus is on something of the page's own (a control), not where the game's keys arrive.
    const onControl = () => {
        const focused = document.activeElement;
        return focused !== null && focused !== typing && focused !== document.body && focused !== document.documentElement &&
            focused !== screenRegion;
    };

    function typeKeys(codes) {
        if (!playing() || codes.length === 0) return;
        queue.push(codes);
    }
    function typeText(text) {
        if (!text || !playing()) return;
        games.whenReady((exports) => typeKeys(exports.decodeText(text)));
    }
    function typeEvent(exports, key, code, modifiers) {
        const decoded = exports.decodeKeyEvent(key, code, modifiers);
        if (decoded.use === USE_GAME) typeKeys(decoded.keys);
    }
    // A key the page itself presses (the buttons, Enter and Backspace of an on-screen keyboard).
    function pressKey(key, code, modifiers = 0) {
        if (!playing()) return;
        games.whenReady((exports) => typeEvent(exports, key, code, modifiers));
    }

    // The screen's text selected, if any: the selection's range, or null.
    function screenSelection() {
        const selection = window.getSelection();
        if (!selection || selection.isCollapsed || selection.rangeCount === 0) return null;
        const range = selection.getRangeAt(0);
        return screenRegion.contains(range.commonAncestorContainer) ? range : null;
    }
    // The selected characters of each row the range takes, its trailing blanks dropped.
    function selectedText(range) {
        const offsetIn = (row, container, offset) => {
            if (container.nodeType === Node.TEXT_NODE) return offset;
            return offset === 0 ? 0 : row.textContent.length;
        };
        const lines = [];
        for (const row of screenRegion.children) {
            if (!range.intersectsNode(row)) continue;
            const text = row.textContent;
            const from = row.contains(range.startContainer) ? offsetIn(row, range.startContainer, range.startOffset) : 0;
            const to = row.contains(range.endContainer) ? offsetIn(row, range.endContainer, range.endOffset) : text.length;
            // A range that ends at a row's start (a whole row selected) takes nothing of it.
            if (to === 0 && lines.length > 0) break;
            lines.push(text.slice(from, to).trimEnd());
        }
        return lines.join('\n');
    }
    // A mouse button held down that was pressed on the screen: the focus it gives the screen stays
    // there, so that a drag can select.
    let pressedOnScreen = false;

    let composingLive = false;
    let typingEarly = false; // the keys index.html kept (and echoed) are taken
    let lastKeyWasUnnamed = false;
    function onKeyDown(event) {
        if (event.isTrusted) bell.unlock();
        if (viewerKey(event)) {
            event.preventDefault();
            return;
        }
        if (!playing()) return;
        if (onControl()) {
            if (event.key === 'Escape') {
                event.preventDefault();
                controls.escape();
            }
            return;
        }
        // Ctrl+C with the screen's text selected: the browser's copy (copy, below), not the break.
        if (event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey && (event.key === 'c' || event.key === 'C') &&
            screenSelection()) return;
        if (isToControlsKey(event)) {
            event.preventDefault();
            controls.focusFirst();
            return;
        }
        const modifiers = modifiersOf(event);
        lastKeyWasUnnamed = event.key === 'Unidentified' || (event.keyCode === 229 && event.key !== 'Process');
        const key = event.key || 'Unidentified';
        const code = event.code || '';
        const exports = games.exports();
        if (exports) {
            const decoded = exports.decodeKeyEvent(key, code, modifiers);
            if (decoded.use !== USE_GAME) return;
            event.preventDefault();
            typeKeys(decoded.keys);
            return;
        }
        // Before the module is ready: keep the key, and keep it from the browser unless it is the
        // browser's own or an input method's.
        if (browserKeepsBeforeLoad(event, keptKeys)) return;
        event.preventDefault();
        if (!typingEarly) echoEarly(event);
        games.whenReady((ready) => typeEvent(ready, key, code, modifiers));
    }

    // Text that the hidden input receives without a key the game could name: on-screen keyboards,
    // dead keys, input methods, pastes and drops. It is typed as keys and never kept in the input.
    function onBeforeInput(event) {
        if (!playing()) return;
        const input = inputOf(event);
        if (input === null) return;
        if (input.text !== undefined) typeText(input.text);
        else if (input.key) pressKey(input.key, input.key);
        if (event.cancelable) event.preventDefault();
    }

    // A composition that an on-screen keyboard makes (it names no key) reaches the game as it grows:
    // each change is typed as the Backspaces and characters that turn the old text into the new. A
    // dead key's or an input method's composition is typed once it is complete.
    let composed = '';
    function retypeComposition(text) {
        const change = retype(composed, text);
        for (let i = 0; i < change.backspaces; ++i) pressKey('Backspace', 'Backspace');
        typeText(change.text);
        composed = text;
    }
    function onCompositionStart() {
        composingLive = lastKeyWasUnnamed;
        composed = '';
    }
    function onCompositionUpdate(event) {
        if (composingLive && playing()) retypeComposition(event.data || '');
    }
    function onCompositionEnd(event) {
        if (composingLive) retypeComposition(event.data || '');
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

    // A paste is never cancelled (a page that cancels pastes keeps its users from pasting, as
    // Lighthouse's Best Practices see it). One that the browser carries out into the input reaches
    // the game through the input's own event (onBeforeInput: insertFromPaste), like any text put
    // into it; any other (one on the screen, or made by a script, which the browser does not carry
    // out) is typed from its data here.
    function onPaste(event) {
        if (!playing() || (event.isTrusted && event.target === typing)) return;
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

    typing.addEventListener('beforeinput', onBeforeInput);
    typing.addEventListener('input', (event) => { if (!event.isComposing) resetTyping(); });
    typing.addEventListener('focus', resetTyping);
    typing.addEventListener('select', () => { if (!composed) resetTyping(); });
    typing.addEventListener('compositionstart', onCompositionStart);
    typing.addEventListener('compositionupdate', onCompositionUpdate);
    typing.addEventListener('compositionend', onCompositionEnd);
    stage.addEventListener('click', focusTyping);
    // Tab (Shift+Tab) onto the screen goes back to the game; a mouse press on it leaves the focus
    // there until the click (focusTyping), which may have selected text.
    screenRegion.addEventListener('focus', () => { if (playing() && !pressedOnScreen) typing.focus({preventScroll: true}); });

    return {
        pressKey, resetTyping,
        // For the window (keydown, capture), the window (pointerdown, capture: the bell may sound
        // from a tap on) and the document (paste, capture).
        keyDown: onKeyDown,
        pointerDown(event) {
            if (event.isTrusted) bell.unlock();
            pressedOnScreen = event.pointerType === 'mouse' && event.button === 0 && screenRegion.contains(event.target);
        },
        // For the window (pointerup and pointercancel, capture).
        pointerUp() { pressedOnScreen = false; },
        paste: onPaste,
        // For the document (copy, capture): the screen's text selected, as its rows show it.
        copy(event) {
            const range = screenSelection();
            if (!range || !event.clipboardData) return;
            event.preventDefault();
            event.clipboardData.setData('text/plain', selectedText(range));
        },
        // Key events that came before these listeners (index.html kept them), as if they came now.
        typeEarly(events) {
            typingEarly = true;
            for (const event of events) onKeyDown(event);
            typingEarly = false;
        },
    };
}
