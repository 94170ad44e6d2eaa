// The key queue the game reads. Every key the page types goes in at one end, as the game's key
// codes, and the game takes them in order at the other; while the game waits, the first key wakes
// it. The queue knows nothing of the page: whoever makes it is told when the game starts and stops
// waiting (onWaiting).
export const WOKEN = -2; // what within() answers when wake() ends its wait early

export function createKeyQueue({onWaiting = /** @type {(waiting: boolean) => void} */ (() => {})} = {}) {
    let queue = [];
    let head = 0;
    let waiter = null; // the waiting game's resolve
    let timed = null;  // the resolve of within()'s wait, when that is the waiter

    const clear = () => {
        queue = [];
        head = 0;
    };
    const queued = () => head < queue.length;
    const take = () => {
        const code = queue[head++];
        if (head === queue.length) clear();
        return code;
    };

    return {
        push(codes) {
            for (const code of codes) {
                if (waiter) {
                    const resolve = waiter;
                    waiter = null;
                    onWaiting(false);
                    resolve(code);
                } else {
                    queue.push(code);
                }
            }
        },
        // The next key's code when one is queued, else -1 (and nobody waits).
        queuedKey: () => (queued() ? take() : -1),
        // The next key's code: at once when one is queued, else a promise of the next one typed.
        next() {
            if (queued()) return take();
            onWaiting(true);
            return new Promise((resolve) => { waiter = resolve; });
        },
        // The next key's code within the time given, or -1 once the time is up (a replay's viewer,
        // who is not asked for keys: the game is not counted as waiting).
        within(milliseconds) {
            if (queued()) return Promise.resolve(take());
            return new Promise((resolve) => {
                const answer = (code) => {
                    clearTimeout(timer);
                    resolve(code);
                };
                const timer = setTimeout(() => {
                    if (waiter === answer) waiter = null;
                    if (timed === answer) timed = null;
                    resolve(-1);
                }, milliseconds);
                waiter = answer;
                timed = answer;
            });
        },
        // A viewer's timed wait (within) ends now, answering WOKEN: the viewer changed the pace.
        wake() {
            if (timed === null || waiter !== timed) return;
            const answer = timed;
            waiter = null;
            timed = null;
            answer(WOKEN);
        },
        // The keys typed ahead, discarded.
        clear,
        // The game waits no longer (it ended, or another replaced it): later keys are queued.
        stopWaiting() {
            waiter = null;
            onWaiting(false);
        },
        // Empty, and nobody waiting: for a new game.
        reset() {
            clear();
            waiter = null;
            onWaiting(false);
        },
    };
}
