// The rules of typing, apart from the page: which modifiers an event has, what an input event
// types, how a growing composition is retyped, and which keys the browser keeps before the game's
// module has loaded. They read only the events handed to them.

// The modifier bits that the key decoding reads (web/page_keys.cpp).
export const SHIFT = 1, CTRL = 2, ALT = 4, META = 8, ALT_GRAPH = 16, COMPOSING = 32;

export function modifiersOf(event) {
    let modifiers = 0;
    if (event.shiftKey) modifiers |= SHIFT;
    if (event.ctrlKey) modifiers |= CTRL;
    if (event.altKey) modifiers |= ALT;
    if (event.metaKey) modifiers |= META;
    if (event.getModifierState && event.getModifierState('AltGraph')) modifiers |= ALT_GRAPH;
    if (event.isComposing || event.keyCode === 229) modifiers |= COMPOSING;
    return modifiers;
}

// A key that the browser sees before the game's module has loaded: left to the browser when it is
// one the key decoding leaves to it (`keptKeys`, made from the decoding at build time), a Meta
// chord, or an input method's; every other key waits for the module.
export function browserKeepsBeforeLoad(event, keptKeys) {
    return Boolean(event.metaKey) || (modifiersOf(event) & COMPOSING) !== 0 || keptKeys.has(event.key || 'Unidentified');
}

// What an input event (beforeinput) of the hidden input types, as {text} or {key} (a key value the
// page presses, with its code); {} for one that types nothing for the game (formatting, undo), and
// null for one the page leaves alone (a composition's text, whose own events follow).
export function inputOf(event) {
    const transferred = () => event.dataTransfer && event.dataTransfer.getData('text/plain');
    switch (event.inputType) {
    case 'insertCompositionText':
        return null;
    case 'insertText':
    case 'insertReplacementText':
        return {text: event.data ?? transferred()};
    case 'insertFromPaste':
    case 'insertFromDrop':
    case 'insertFromYank':
        return {text: transferred() ?? event.data};
    case 'insertLineBreak':
    case 'insertParagraph':
        return {key: 'Enter'};
    case 'deleteContentBackward':
        return {key: 'Backspace'};
    case 'deleteContentForward':
        return {key: 'Delete'};
    default:
        return {};
    }
}

// How a composition that grows on the screen turns from the text typed so far into the new text:
// so many Backspaces, then the characters to type.
export function retype(typed, text) {
    let common = 0;
    while (common < typed.length && common < text.length && typed[common] === text[common]) ++common;
    return {backspaces: typed.length - common, text: text.slice(common)};
}

// The key that moves the focus from the screen to the controls: Shift+F12. The key decoding leaves
// F11 and F12 to the browser in every form (the game's function keys are F1 to F10), and no browser
// uses Shift+F12 in a page.
export const TO_CONTROLS_KEY = 'Shift+F12';
export function isToControlsKey(event) {
    return event.key === 'F12' && Boolean(event.shiftKey) && !event.ctrlKey && !event.altKey && !event.metaKey;
}
