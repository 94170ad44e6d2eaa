// Keeping the game in the browser (web/site/save.mjs), on stand-ins for localStorage,
// sessionStorage and Web Locks: a tab's own game, appends in chunks, the offer to a new tab, the
// duplicated tab, full and missing storage, storage that fills up mid-game (room made, or the game
// stopped with every line it took kept).
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {CHUNK, KEPT_GAMES, META_DELAY, PREFIX, ROOM, ROOM_KEY, createSaves} from '../../web/site/save.mjs';
import {TAB} from '../../web/site/storage.mjs';

// A Storage of a Map; `limit`: the characters it holds at most (keys and values), as a quota.
function fakeStorage(limit = Infinity) {
    const items = new Map();
    const used = () => [...items].reduce((sum, [key, value]) => sum + key.length + value.length, 0);
    return {
        items,
        get length() { return items.size; },
        key: (index) => [...items.keys()][index] ?? null,
        getItem: (key) => (items.has(key) ? items.get(key) : null),
        setItem(key, value) {
            const before = items.get(key);
            items.set(key, String(value));
            if (used() > limit) {
                if (before === undefined) items.delete(key);
                else items.set(key, before);
                throw new Error('QuotaExceededError');
            }
        },
        removeItem: (key) => items.delete(key),
    };
}
// Web Locks for several tabs: each tab's `locks` shares the held names; close(tab) is its close.
function fakeLocks() {
    const held = new Map(); // name -> tab
    const queued = [];
    const grant = () => {
        for (const wait of queued.splice(0)) {
            if (held.has(wait.name)) queued.push(wait);
            else wait.take();
        }
    };
    return {
        forTab: (tab) => ({
            request(name, options, callback) {
                return new Promise((resolve, reject) => {
                    // Held until the promise the callback answers settles, as Web Locks do.
                    const take = () => {
                        held.set(name, tab);
                        const holding = Promise.resolve(callback({name}));
                        holding.finally(() => {
                            if (held.get(name) === tab) held.delete(name);
                            grant();
                        });
                        resolve(holding);
                    };
                    if (!held.has(name)) return take();
                    if (options.ifAvailable) return resolve(callback(null));
                    const wait = {name, take};
                    queued.push(wait);
                    options.signal?.addEventListener('abort', () => {
                        queued.splice(queued.indexOf(wait), 1);
                        reject(new Error('AbortError'));
                    });
                    return undefined;
                });
            },
            query: async () => ({held: [...held.keys()].map((name) => ({name}))}),
        }),
        close(tab) {
            for (const [name, owner] of [...held]) if (owner === tab) held.delete(name);
            grant();
        },
    };
}

let ids = 0;
function tab({storage, locks = null, session = fakeStorage(), name = 'tab', clock = {now: 0}, trouble = () => {}, page = null}) {
    return {
        session,
        saves: createSaves({storage, session, locks: locks && locks.forTab(name), now: () => ++clock.now,
                            newId: () => `id${++ids}`, trouble, page}),
    };
}
// A window for `page`: its tasks run when the test says (runTasks), its lifecycle events dispatched by hand.
function fakePage() {
    const page = new EventTarget();
    const tasks = [];
    page.setTimeout = (callback, delay) => {
        assert.ok(delay <= META_DELAY);
        tasks.push(callback);
    };
    page.runTasks = () => { for (const task of tasks.splice(0)) task(); };
    page.posted = () => tasks.length;
    page.document = Object.assign(new EventTarget(), {visibilityState: 'visible'});
    return page;
}
// A slot's recording as it stands in storage.
function written(storage, id) {
    const meta = JSON.parse(storage.getItem(PREFIX + id));
    let text = '';
    for (let i = 0; i < meta.chunks; ++i) text += storage.getItem(`${PREFIX}${id}.${i}`);
    return text;
}
const header = 'quellix-replay 1 game 1.1\n';

test('a tab keeps its game and has it again after a reload; a finished one is not gone on with', async () => {
    const storage = fakeStorage();
    const first = tab({storage});
    assert.deepEqual(await first.saves.claim(), {text: null, offer: null});
    first.saves.begin();
    first.saves.append(header);
    first.saves.append('key 0.100 n\n');
    const reloaded = tab({storage, session: first.session});
    assert.deepEqual(await reloaded.saves.claim(), {text: header + 'key 0.100 n\n', offer: null});
    reloaded.saves.keep(header);
    reloaded.saves.append('key 0.200 h\n');
    reloaded.saves.finish();
    const again = tab({storage, session: first.session});
    assert.deepEqual(await again.saves.claim(), {text: null, offer: null});
});

test('a long game is written in chunks, each write only the last one, and read back whole', async () => {
    const storage = fakeStorage();
    const {saves} = tab({storage});
    await saves.claim();
    saves.begin();
    let text = '';
    const sizes = [];
    const setItem = storage.setItem;
    storage.setItem = (key, value) => {
        if (!key.endsWith(saves.id)) sizes.push(value.length);
        setItem(key, value);
    };
    for (let i = 0; i < 3000; ++i) {
        const line = `key ${i}.000 x\n`;
        text += line;
        saves.append(line);
    }
    assert.ok(Math.max(...sizes) <= CHUNK + 20, `a write of ${Math.max(...sizes)} characters`);
    const meta = JSON.parse(storage.getItem(PREFIX + saves.id));
    assert.ok(meta.chunks > 1);
    let read = '';
    for (let i = 0; i < meta.chunks; ++i) read += storage.getItem(`${PREFIX}${saves.id}.${i}`);
    assert.equal(read, text);
    // Kept anew (the part a continuation goes on from), then appended to.
    saves.keep(text.slice(0, 5000));
    saves.append('key 9.999 y\n');
    const reloaded = tab({storage, session: {getItem: () => saves.id, setItem() {}}});
    assert.equal((await reloaded.saves.claim()).text, text.slice(0, 5000) + 'key 9.999 y\n');
});

test('a kept game gone on with whole is not written again, only its meta; a part of it, or a slot emptied since, is', async () => {
    const storage = fakeStorage();
    const first = tab({storage});
    await first.saves.claim();
    first.saves.begin();
    let text = header;
    for (let i = 0; i < 1000; ++i) text += `key ${i}.000 x\n`;
    first.saves.append(header);
    first.saves.append(text.slice(header.length, 6000));
    first.saves.append(text.slice(6000));
    const cases = [
        {label: 'the whole game', kept: text, chunkWrites: 0},
        {label: 'a part of it', kept: text.slice(0, 5000), chunkWrites: Math.ceil(5000 / CHUNK)},
        {label: 'emptied by a new game first', kept: text, emptied: true, chunkWrites: Math.ceil(text.length / CHUNK)},
    ];
    for (const {label, kept, emptied, chunkWrites} of cases) {
        const reloaded = tab({storage, session: first.session});
        assert.equal((await reloaded.saves.claim()).text, text, label);
        if (emptied) reloaded.saves.begin();
        const writes = [];
        const setItem = storage.setItem;
        storage.setItem = (key, value) => {
            if (key.startsWith(PREFIX + reloaded.saves.id + '.')) writes.push(key);
            setItem(key, value);
        };
        assert.equal(reloaded.saves.keep(kept), true, label);
        storage.setItem = setItem;
        assert.equal(writes.length, chunkWrites, `${label}: ${writes}`);
        reloaded.saves.append('key 9.999 y\n');
        assert.equal(written(storage, reloaded.saves.id), kept + 'key 9.999 y\n', label);
        // As it was for the next case.
        reloaded.saves.keep(text);
    }
});

test('in a page, a key writes its chunk at once, and the meta\'s time later or when the page may go or storage is read', async () => {
    const hide = (page) => {
        page.document.visibilityState = 'hidden';
        page.document.dispatchEvent(new Event('visibilitychange'));
    };
    const cases = [
        ['the task posted', (page) => page.runTasks()],
        ['pagehide (a reload, a tab closed)', (page) => page.dispatchEvent(new Event('pagehide'))],
        ['the page hidden', hide],
        ['the page frozen', (page) => page.document.dispatchEvent(new Event('freeze'))],
        ['the storage used, read', (page, saves) => saves.usedCharacters()],
    ];
    const metaOf = (storage, saves) => JSON.parse(storage.getItem(PREFIX + saves.id));
    for (const [label, act] of cases) {
        const storage = fakeStorage();
        const page = fakePage();
        const {saves} = tab({storage, page});
        await saves.claim();
        saves.begin();
        const begun = metaOf(storage, saves).updated;
        saves.append(header);
        saves.append('key 0.100 n\n');
        assert.equal(written(storage, saves.id), header + 'key 0.100 n\n', `${label}: the lines in storage within the key`);
        assert.equal(metaOf(storage, saves).updated, begun, `${label}: the meta's time waits`);
        assert.equal(page.posted(), 1, `${label}: one task for both keys`);
        act(page, saves);
        const updated = metaOf(storage, saves).updated;
        assert.ok(updated > begun, `${label}: the meta's time written`);
        page.runTasks();
        hide(page);
        assert.equal(metaOf(storage, saves).updated, updated, `${label}: and written once`);
    }
    // A new chunk has its meta at once; a game over stays over when the task comes; shown again, the
    // page writes as before.
    const storage = fakeStorage();
    const page = fakePage();
    const first = tab({storage, page});
    await first.saves.claim();
    first.saves.begin();
    page.document.dispatchEvent(new Event('visibilitychange'));
    const lines = Array.from({length: 600}, (_, i) => `key ${i}.000 x\n`);
    for (const line of lines) first.saves.append(line);
    assert.ok(metaOf(storage, first.saves).chunks > 1);
    assert.equal(written(storage, first.saves.id), lines.join(''), 'every chunk counted before any task ran');
    first.saves.finish();
    page.runTasks();
    assert.equal(metaOf(storage, first.saves).finished, true, 'the game over stays over');
});

test('a new tab is offered the latest unfinished game no open tab holds, and can take it over', async () => {
    const storage = fakeStorage();
    const locks = fakeLocks();
    const clock = {now: 0};
    const [a, b, c] = ['a', 'b', 'c'].map((name) => tab({storage, locks, name, clock}));
    for (const [t, key] of [[a, 'a'], [b, 'b']]) {
        await t.saves.claim();
        t.saves.begin();
        t.saves.append(header + `key 0.1 ${key}\n`);
    }
    // Both open: nothing to offer.
    assert.equal((await c.saves.claim()).offer, null);
    locks.close('a');
    const d = tab({storage, locks, name: 'd', clock});
    const {offer} = await d.saves.claim();
    assert.equal(offer.id, a.saves.id);
    assert.equal(await d.saves.adopt(offer.id), header + 'key 0.1 a\n');
    assert.equal(d.saves.id, a.saves.id);
    assert.equal(d.session.getItem(TAB), a.saves.id);
    // Taken: offered no more.
    const e = tab({storage, locks, name: 'e', clock});
    assert.equal((await e.saves.claim()).offer, null);
    assert.equal(await e.saves.adopt(a.saves.id), null, 'another tab holds it');
});

test('a duplicated tab (the same id in its sessionStorage, held by the first) gets a slot of its own', async () => {
    const storage = fakeStorage();
    const locks = fakeLocks();
    const first = tab({storage, locks, name: 'first'});
    await first.saves.claim();
    first.saves.begin();
    first.saves.append(header);
    const copy = tab({storage, locks, name: 'copy', session: fakeStorage()});
    copy.session.setItem(TAB, first.saves.id);
    const claimed = await copy.saves.claim();
    assert.equal(claimed.text, null);
    assert.notEqual(copy.saves.id, first.saves.id);
    assert.equal(copy.session.getItem(TAB), copy.saves.id);
});

test('finished games and the oldest beyond those kept are dropped when a tab claims its slot', async () => {
    const storage = fakeStorage();
    const clock = {now: 0};
    const tabs = [];
    for (let i = 0; i < KEPT_GAMES + 3; ++i) {
        const t = tab({storage, clock});
        await t.saves.claim();
        t.saves.begin();
        t.saves.append(header);
        if (i === KEPT_GAMES + 2) t.saves.finish();
        tabs.push(t);
    }
    const fresh = tab({storage, clock});
    const {offer} = await fresh.saves.claim();
    const left = [...storage.items.keys()].filter((key) => !key.slice(PREFIX.length).includes('.'));
    assert.deepEqual(left.map((key) => key.slice(PREFIX.length)).sort(),
                     tabs.slice(2, KEPT_GAMES + 2).map((t) => t.saves.id).sort());
    assert.equal(offer.id, tabs[KEPT_GAMES + 1].saves.id, 'the latest unfinished one');
});

test('full or missing storage: the game is given up once, its slot removed, and trouble told once', async () => {
    for (const [label, storage] of [['full', fakeStorage(300)], ['missing', null]]) {
        const told = [];
        const {saves} = tab({storage, trouble: (text) => told.push(text)});
        assert.deepEqual(await saves.claim(), {text: null, offer: null}, label);
        saves.begin();
        for (let i = 0; i < 40; ++i) saves.append('key 0.100 n\n');
        assert.equal(told.length, 1, label);
        assert.match(told[0], /cannot be kept/, label);
        assert.equal(saves.keeping, false, label);
        if (storage) assert.deepEqual([...storage.items.keys()], [], `${label}: nothing half kept`);
    }
});

test('storage that fills up mid-game: room is made once and every line is kept exactly once', async () => {
    // The write that fails comes at each place it can: the chunk, or the slot's meta after it. The
    // reserve takes ROOM characters besides.
    for (const limit of [2400, 2450, 2500, 2550, 2600]) {
        const storage = fakeStorage(limit + ROOM);
        const clock = {now: 0};
        const player = tab({storage, clock});
        await player.saves.claim();
        player.saves.begin();
        // A finished game of another tab, written after this one's claim: room that a prune frees.
        const other = tab({storage, clock});
        await other.saves.claim();
        other.saves.begin();
        other.saves.append('x'.repeat(1200));
        other.saves.finish();
        let text = '';
        for (let i = 0; i < 150; ++i) {
            const line = `key ${i}.000 x\n`;
            text += line;
            player.saves.append(line);
        }
        assert.equal(player.saves.keeping, true, `limit ${limit}`);
        assert.equal(storage.getItem(PREFIX + other.saves.id), null, `limit ${limit}: the finished game made room`);
        const reloaded = tab({storage, session: player.session});
        assert.equal((await reloaded.saves.claim()).text, text, `limit ${limit}`);
    }
});

test('storage that fills up mid-game with nothing to drop: the line that filled it goes in the reserve, and the game stops with every line kept', async () => {
    // The write that fails comes at each place it can: the chunk, or the slot's meta after it.
    for (const limit of [2400, 2450, 2500, 2550, 2600]) {
        const storage = fakeStorage(limit + 2 * ROOM);
        storage.setItem('another page', 'o'.repeat(ROOM - 12)); // its own, freed later
        const told = [];
        const player = tab({storage, trouble: (text) => told.push(text)});
        await player.saves.claim();
        player.saves.begin();
        assert.equal(storage.getItem(ROOM_KEY).length, ROOM, `limit ${limit}: the reserve is made`);
        let text = '';
        let lines = 0;
        while (!player.saves.stopped && lines < 1000) {
            const line = `key ${lines++}.000 x\n`;
            assert.equal(player.saves.append(line), true, `limit ${limit}: line ${lines} is kept`);
            text += line;
        }
        assert.equal(player.saves.stopped, true, `limit ${limit}: the game must stop`);
        assert.ok(lines > 100, `limit ${limit}: stopped after ${lines} lines`);
        assert.equal(player.saves.keeping, false, `limit ${limit}`);
        assert.equal(storage.getItem(ROOM_KEY), null, `limit ${limit}: the reserve is used`);
        assert.deepEqual(told, [], `limit ${limit}: the game says it stops, not the quiet line`);
        // Nothing more is written, and the slot stays as it is: a reload goes on from the last line.
        assert.equal(player.saves.append('key 9999.000 y\n'), false);
        player.saves.release();
        const reloaded = tab({storage, session: player.session});
        assert.equal((await reloaded.saves.claim()).text, text, `limit ${limit}`);
        // Gone on with once there is room: the reserve is made again.
        storage.removeItem('another page');
        assert.equal(reloaded.saves.keep(text), true, `limit ${limit}`);
        assert.equal(storage.getItem(ROOM_KEY)?.length, ROOM, `limit ${limit}: the reserve again`);
        assert.equal(reloaded.saves.append('key 9999.000 y\n'), true, `limit ${limit}`);
        // A new game where one stopped: a recording of its own, not stopped.
        player.saves.begin();
        assert.equal(player.saves.stopped, false, `limit ${limit}: a new game after the stop`);
    }
});

test('a rewrite cut off by a full storage (a long kept game) leaves none of its chunks behind once the game is given up', async () => {
    const storage = fakeStorage(9000);
    const {saves} = tab({storage});
    await saves.claim();
    saves.begin();
    saves.keep('k'.repeat(CHUNK * 6));
    assert.equal(saves.keeping, false);
    assert.deepEqual([...storage.items.keys()], []);
});

test('a slot whose meta claims countless chunks is dropped in a bounded number of steps', async () => {
    const storage = fakeStorage();
    storage.setItem(`${PREFIX}junk`, JSON.stringify({chunks: 1e7, updated: 1, finished: true}));
    storage.setItem(`${PREFIX}junk.0`, header);
    let removals = 0;
    const removeItem = storage.removeItem;
    storage.removeItem = (key) => {
        ++removals;
        return removeItem(key);
    };
    const {saves} = tab({storage});
    await saves.claim();
    assert.deepEqual([...storage.items.keys()], [], 'the finished slot and its chunk are gone');
    assert.ok(removals < 20000, `${removals} removals`);
});

test('taking over a game lets go of the lock of the slot it leaves, and a take-over that fails holds nothing', async () => {
    const storage = fakeStorage();
    const locks = fakeLocks();
    const clock = {now: 0};
    const heldNames = async () => (await locks.forTab('query').query()).held.map((lock) => lock.name).sort();
    const [a, b, c] = ['a', 'b', 'c'].map((name) => tab({storage, locks, name, clock}));
    for (const t of [a, b]) {
        await t.saves.claim();
        t.saves.begin();
        t.saves.append(header);
    }
    locks.close('a');
    locks.close('b');
    await c.saves.claim();
    const own = c.saves.id;
    assert.equal(await c.saves.adopt(a.saves.id), header);
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(await heldNames(), [PREFIX + a.saves.id], 'the slot left is let go');
    // b's slot goes away before c takes it over: c holds no lock on it.
    storage.removeItem(PREFIX + b.saves.id);
    assert.equal(await c.saves.adopt(b.saves.id), null);
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(await heldNames(), [PREFIX + a.saves.id], 'nothing held for a slot that is gone');
    c.saves.release();
    await new Promise((resolve) => setTimeout(resolve, 0));
    assert.deepEqual(await heldNames(), [], 'released');
    assert.notEqual(own, a.saves.id);
});
