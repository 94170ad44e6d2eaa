// A replay's pace in the page (web/site/playback.mjs) on the real key queue and a stand-in clock:
// the recorded pace times the factor, pause and step, seeks forward (keys pass unseen) and back
// (a restart), and the viewer's keys handed to the game.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {createKeyQueue} from '../../web/site/key_queue.mjs';
import {GO, createPlayback} from '../../web/site/playback.mjs';

const never = Symbol('never');
const settledSoon = (promise, ms = 20) => Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve(never), ms))]);

function rig() {
    const queue = createKeyQueue();
    const restarts = [];
    const views = [];
    const clock = {now: 1000};
    const playback = createPlayback({queue, restart: (at) => restarts.push(at), view: (state) => views.push(state), now: () => clock.now});
    // Ends a wait left pending: no pause, no factor.
    const finish = () => {
        playback.reset({factor: 0});
        queue.wake();
    };
    return {queue, playback, restarts, views, clock, finish};
}

test('keys come at the recorded time times the factor, and at once with factor 0', async () => {
    const {playback, clock} = rig();
    playback.reset();
    playback.begin(0, 3);
    assert.equal(await playback.pace(0, 5000), GO);
    const paced = rig();
    paced.playback.reset();
    paced.playback.begin(0.5, 3);
    paced.clock.now += 1000;
    assert.equal(await paced.playback.pace(0, 2000), GO, 'due at 1000 ms: now');
    const later = paced.playback.pace(1, 4000);
    assert.equal(await settledSoon(later), never, 'due at 2000 ms: not yet');
    paced.clock.now += 1000;
    paced.queue.wake();
    assert.equal(await later, GO, 'due now');
    assert.equal(clock.now, 1000);
});

test('paused, nothing passes but a step; a viewer\'s key goes to the game', async () => {
    const {queue, playback, views} = rig();
    playback.reset();
    playback.begin(0, 5);
    playback.togglePause();
    const waiting = playback.pace(0, 0);
    assert.equal(await settledSoon(waiting), never);
    playback.step();
    assert.equal(await waiting, GO);
    const held = playback.pace(1, 0);
    assert.equal(await settledSoon(held), never, 'paused again after the step');
    queue.push([113]);
    assert.equal(await settledSoon(held), 113, 'the viewer\'s key, handed to the game');
    assert.ok(views.at(-1).paused);
});

test('a seek forward lets keys pass unseen up to the one sought; a seek back restarts there', async () => {
    const {playback, restarts, finish} = rig();
    playback.reset();
    playback.begin(0, 10);
    playback.togglePause();
    const waiting = playback.pace(2, 0);
    playback.seek(6);
    assert.equal(await waiting, GO);
    assert.deepEqual([3, 4, 5, 6].map((keys) => playback.seeking(keys)), [true, true, true, false]);
    assert.equal(playback.position, 6);
    playback.seek(1);
    assert.deepEqual(restarts, [1]);
    // A restart seeking from the start, paused as before.
    const state = playback.state();
    playback.reset({at: 4});
    playback.resume(state);
    playback.begin(1, 10);
    assert.deepEqual([0, 3, 4].map((keys) => playback.seeking(keys)), [true, true, false]);
    assert.equal(playback.paused, true);
    const held = playback.pace(4, 0);
    assert.equal(await settledSoon(held), never);
    finish();
    assert.equal(await held, GO);
    // Past the end: to the last key wait.
    playback.seek(99);
    assert.equal(playback.seeking(9), true);
    assert.equal(playback.seeking(10), false);
});
