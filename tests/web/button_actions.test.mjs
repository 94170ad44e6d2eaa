// What every control's action does besides its own (web/site/button_actions.mjs): the bell unlocked;
// a control clicked or tapped gives the keys back to the game and closes the More panel, one worked
// from the keyboard keeps the focus; nothing given back while no game is played.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {createButtonActions} from '../../web/site/button_actions.mjs';

function rig({playing = true, panelOpen = true} = {}) {
    const seen = {unlocks: 0, focused: 0, closed: 0, handled: 0};
    let open = panelOpen;
    const actions = createButtonActions({
        bell: {unlock: () => ++seen.unlocks},
        row: {isOpen: () => open, open: (opened) => { open = opened; if (!opened) ++seen.closed; }},
        games: {playing: () => playing},
        focusKeys: () => ++seen.focused,
    });
    return {seen, actions, isOpen: () => open};
}

test('a control\'s action, by pointer or by key', () => {
    const cases = [
        // label, what came before the event, the event, playing: focus given back, panel closed
        ['tapped (pointerdown first)', 'pointer', {type: 'click', detail: 1}, true, 1, 1],
        ['clicked with a mouse (detail > 0)', 'key', {type: 'click', detail: 1}, true, 1, 1],
        ['Enter or Space on it', 'key', {type: 'click', detail: 0}, true, 0, 0],
        ['a switch changed from the keyboard', 'key', {type: 'change'}, true, 0, 0],
        ['tapped while no game is played', 'pointer', {type: 'click', detail: 1}, false, 0, 1],
    ];
    for (const [label, before, event, playing, focused, closed] of cases) {
        const {seen, actions} = rig({playing});
        if (before === 'pointer') actions.pointerDown();
        else actions.keyDown();
        actions.action((got) => { assert.equal(got, event); ++seen.handled; })(event);
        assert.deepEqual(seen, {unlocks: 1, focused, closed, handled: 1}, label);
    }
});

test('a key after a pointer counts as a key again', () => {
    const {seen, actions} = rig();
    actions.pointerDown();
    actions.keyDown();
    actions.action(() => {})({type: 'click', detail: 0});
    assert.equal(seen.focused, 0);
});
