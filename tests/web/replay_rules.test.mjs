// The page's rules for replay files (web/site/replay_rules.mjs): the ?replay-speed= text handed to
// the game as given, the name of a saved replay, the reader's limit, a file's name in a message.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {REPLAY_LIMIT, replayFileName, replaySpeedText, shownFileName} from '../../web/site/replay_rules.mjs';

test('the ?replay-speed= text, as the address gives it', () => {
    const cases = [
        {label: 'no address parameters', search: '', text: null},
        {label: 'other parameters only', search: '?speed=2', text: null},
        {label: 'a speed', search: '?replay-speed=0.25', text: '0.25'},
        {label: 'among others', search: '?a=1&replay-speed=0&b=2', text: '0'},
        {label: 'empty', search: '?replay-speed=', text: ''},
        {label: 'percent-decoded, bad text kept for the game to refuse', search: '?replay-speed=%201e3', text: ' 1e3'},
        {label: 'a plus is a blank', search: '?replay-speed=+2', text: ' 2'},
        {label: 'the first of two', search: '?replay-speed=2&replay-speed=3', text: '2'},
    ];
    for (const c of cases) assert.equal(replaySpeedText(c.search), c.text, c.label);
});

test('a saved replay is named after the time it was saved', () => {
    assert.equal(replayFileName(new Date(2024, 0, 5, 7, 8, 9)), 'quellix-2024-01-05-070809.replay');
    assert.equal(replayFileName(new Date(1999, 11, 31, 23, 59, 58)), 'quellix-1999-12-31-235958.replay');
});

test('the page reads one byte past the reader\'s limit of 16 MiB', () => {
    assert.equal(REPLAY_LIMIT, 16 * 1024 * 1024);
});

test('a file name in a message shows its control characters as \\xNN', () => {
    const cases = [
        {label: 'a plain name', name: 'victory.replay', shown: 'victory.replay'},
        {label: 'beyond ASCII, as it is', name: 'sieg-\u00fcber.replay', shown: 'sieg-\u00fcber.replay'},
        {label: 'a line break', name: 'a\nb.replay', shown: 'a\\x0ab.replay'},
        {label: 'an escape', name: '\u001b[31mred', shown: '\\x1b[31mred'},
        {label: 'DEL and a C1 control', name: 'x\u007fy\u009bz', shown: 'x\\x7fy\\x9bz'},
    ];
    for (const c of cases) assert.equal(shownFileName(c.name), c.shown, c.label);
});
