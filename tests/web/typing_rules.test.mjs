// The rules of typing (web/site/typing_rules.mjs): modifiers, the keys kept before the module has
// loaded, what input events type, and how a growing composition is retyped.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {
    ALT, ALT_GRAPH, COMPOSING, CTRL, META, SHIFT, browserKeepsBeforeLoad, inputOf, isToControlsKey, modifiersOf, retype,
} from '../../web/site/typing_rules.mjs';

test('the modifier bits of an event', () => {
    const cases = [
        {label: 'none', event: {key: 'a'}, bits: 0},
        {label: 'Shift', event: {shiftKey: true}, bits: SHIFT},
        {label: 'Ctrl+Alt', event: {ctrlKey: true, altKey: true}, bits: CTRL | ALT},
        {label: 'Meta', event: {metaKey: true}, bits: META},
        {label: 'AltGr', event: {getModifierState: (name) => name === 'AltGraph'}, bits: ALT_GRAPH},
        {label: 'composing', event: {isComposing: true}, bits: COMPOSING},
        {label: 'an input method\'s key code 229', event: {keyCode: 229}, bits: COMPOSING},
    ];
    for (const c of cases) assert.equal(modifiersOf(c.event), c.bits, c.label);
});

test('the keys the browser keeps before the module has loaded', () => {
    const kept = new Set(['Shift', 'F12', 'Dead', 'Unidentified']);
    const cases = [
        {label: 'a kept key', event: {key: 'Shift'}, keeps: true},
        {label: 'a kept function key', event: {key: 'F12'}, keeps: true},
        {label: 'a dead key', event: {key: 'Dead'}, keeps: true},
        {label: 'an event without a key value counts as Unidentified', event: {key: ''}, keeps: true},
        {label: 'a letter waits for the module', event: {key: 'a'}, keeps: false},
        {label: 'a game key waits for the module', event: {key: 'F5'}, keeps: false},
        {label: 'Ctrl+R waits for the module', event: {key: 'r', ctrlKey: true}, keeps: false},
        {label: 'a Meta chord', event: {key: 'c', metaKey: true}, keeps: true},
        {label: 'an input method at work', event: {key: 'a', isComposing: true}, keeps: true},
        {label: 'key code 229', event: {key: 'a', keyCode: 229}, keeps: true},
    ];
    for (const c of cases) assert.equal(browserKeepsBeforeLoad(c.event, kept), c.keeps, c.label);
});

test('what an input event types', () => {
    const transfer = (text) => ({getData: (type) => (type === 'text/plain' ? text : '')});
    const cases = [
        {label: 'typed text', event: {inputType: 'insertText', data: 'é'}, input: {text: 'é'}},
        {label: 'typed text from a transfer', event: {inputType: 'insertText', data: null, dataTransfer: transfer('x')},
            input: {text: 'x'}},
        {label: 'a replacement (autocorrect)', event: {inputType: 'insertReplacementText', data: 'the'}, input: {text: 'the'}},
        {label: 'a paste takes the transfer first', event: {inputType: 'insertFromPaste', data: 'no', dataTransfer: transfer('yes')},
            input: {text: 'yes'}},
        {label: 'a drop without a transfer: its data', event: {inputType: 'insertFromDrop', data: 'dropped', dataTransfer: null},
            input: {text: 'dropped'}},
        {label: 'a line break', event: {inputType: 'insertLineBreak'}, input: {key: 'Enter'}},
        {label: 'a paragraph', event: {inputType: 'insertParagraph'}, input: {key: 'Enter'}},
        {label: 'delete backward', event: {inputType: 'deleteContentBackward'}, input: {key: 'Backspace'}},
        {label: 'delete forward', event: {inputType: 'deleteContentForward'}, input: {key: 'Delete'}},
        {label: 'a composition\'s text is left alone', event: {inputType: 'insertCompositionText', data: 'a'}, input: null},
        {label: 'formatting types nothing', event: {inputType: 'formatBold'}, input: {}},
        {label: 'undo types nothing', event: {inputType: 'historyUndo'}, input: {}},
    ];
    for (const c of cases) assert.deepEqual(inputOf(c.event), c.input, c.label);
});

test('a growing composition retyped as Backspaces and characters', () => {
    const cases = [
        {label: 'the first character', typed: '', text: 'a', change: {backspaces: 0, text: 'a'}},
        {label: 'one more', typed: 'a', text: 'ab', change: {backspaces: 0, text: 'b'}},
        {label: 'one taken back', typed: 'ab', text: 'a', change: {backspaces: 1, text: ''}},
        {label: 'the last replaced', typed: 'ab', text: 'ac', change: {backspaces: 1, text: 'c'}},
        {label: 'a dead key\'s accent becomes the letter', typed: '´', text: 'é', change: {backspaces: 1, text: 'é'}},
        {label: 'a word replaced whole', typed: 'teh', text: 'the', change: {backspaces: 2, text: 'he'}},
        {label: 'nothing changed', typed: 'ab', text: 'ab', change: {backspaces: 0, text: ''}},
        {label: 'all taken back', typed: 'abc', text: '', change: {backspaces: 3, text: ''}},
    ];
    for (const c of cases) assert.deepEqual(retype(c.typed, c.text), c.change, c.label);
});

test('the key that moves the focus to the controls is Shift+F12 alone', () => {
    const cases = [
        {label: 'Shift+F12', event: {key: 'F12', shiftKey: true}, moves: true},
        {label: 'F12 (the browser\'s)', event: {key: 'F12'}, moves: false},
        {label: 'Ctrl+Shift+F12', event: {key: 'F12', shiftKey: true, ctrlKey: true}, moves: false},
        {label: 'Alt+Shift+F12', event: {key: 'F12', shiftKey: true, altKey: true}, moves: false},
        {label: 'Meta+Shift+F12', event: {key: 'F12', shiftKey: true, metaKey: true}, moves: false},
        {label: 'Shift+F6 (a game key)', event: {key: 'F6', shiftKey: true}, moves: false},
        {label: 'Shift+F11', event: {key: 'F11', shiftKey: true}, moves: false},
    ];
    for (const c of cases) assert.equal(isToControlsKey(c.event), c.moves, c.label);
});
