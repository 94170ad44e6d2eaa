// The key queue the game reads (web/site/key_queue.mjs): order, waiting, a viewer's timed wait,
// discarding, and a new game.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {WOKEN, createKeyQueue} from '../../web/site/key_queue.mjs';

function queueWithLog() {
    const waiting = [];
    return {queue: createKeyQueue({onWaiting: (value) => waiting.push(value)}), waiting};
}
const never = Symbol('never');
// What a promise has settled to by the next turn of the event loop, or `never`.
const settledNow = (promise) => Promise.race([promise, new Promise((resolve) => setTimeout(() => resolve(never), 0))]);

test('keys typed ahead are taken in order, without waiting', () => {
    const {queue, waiting} = queueWithLog();
    queue.push([1, 2]);
    queue.push([3]);
    assert.deepEqual([queue.next(), queue.next(), queue.next()], [1, 2, 3]);
    assert.deepEqual(waiting, []);
});

test('a read with nothing queued waits for the next key; the rest are queued', async () => {
    const {queue, waiting} = queueWithLog();
    const read = queue.next();
    assert.ok(read instanceof Promise);
    assert.deepEqual(waiting, [true]);
    queue.push([7, 8]);
    assert.equal(await read, 7);
    assert.deepEqual(waiting, [true, false]);
    assert.equal(queue.next(), 8);
});

test('a viewer\'s wait: a queued key at once, a key typed in time, or -1 and no key lost', async () => {
    const {queue, waiting} = queueWithLog();
    queue.push([5]);
    assert.equal(await queue.within(1000), 5);
    const inTime = queue.within(1000);
    queue.push([6]);
    assert.equal(await inTime, 6);
    assert.equal(await queue.within(1), -1);
    queue.push([9]); // after the time was up: queued for the next read
    assert.equal(queue.next(), 9);
    assert.ok(!waiting.includes(true), 'a viewer is not waiting for keys');
});

test('discarding the keys typed ahead', () => {
    const {queue} = queueWithLog();
    queue.push([1, 2, 3]);
    queue.next();
    queue.clear();
    queue.push([4]);
    assert.equal(queue.next(), 4);
});

test('a game that stops waiting, or a new game, takes no key meant for the next', async () => {
    for (const end of ['stopWaiting', 'reset']) {
        const {queue, waiting} = queueWithLog();
        queue.push([1]);
        queue.next();
        const old = queue.next();
        queue[end]();
        assert.equal(waiting.at(-1), false, end);
        queue.push([2]);
        assert.equal(await settledNow(old), never, `${end}: the old read never wakes`);
        assert.equal(queue.next(), 2, `${end}: the key is queued`);
    }
});

test('a new game starts with an empty queue', () => {
    const {queue} = queueWithLog();
    queue.push([1, 2]);
    queue.reset();
    assert.ok(queue.next() instanceof Promise);
});

test('wake ends a viewer\'s timed wait early, and never a game\'s key read', async () => {
    const {queue} = queueWithLog();
    const timed = queue.within(60000);
    queue.wake();
    assert.equal(await settledNow(timed), WOKEN);
    const read = queue.next();
    queue.wake();
    assert.equal(await settledNow(read), never);
    queue.push([5]);
    assert.equal(await read, 5);
    // A wait that a key ended is not woken afterwards: the next one is.
    const first = queue.within(60000);
    queue.push([6]);
    assert.equal(await first, 6);
    queue.wake();
    const second = queue.within(60000);
    queue.wake();
    assert.equal(await settledNow(second), WOKEN);
});

test('a queued key is taken at once without waiting; with none, -1 and still nobody waits', async () => {
    const {queue, waiting} = queueWithLog();
    assert.equal(queue.queuedKey(), -1);
    assert.deepEqual(waiting, [], 'asking is not waiting');
    queue.push([4, 5]);
    assert.deepEqual([queue.queuedKey(), queue.next(), queue.queuedKey()], [4, 5, -1]);
    const read = queue.next(); // the game waits: a key typed now wakes it, and is not also queued
    queue.push([6]);
    assert.equal(await read, 6);
    assert.equal(queue.queuedKey(), -1);
    assert.deepEqual(waiting, [true, false]);
});
