// Replays as links (web/site/share.mjs) and the playback's speeds (web/site/playback.mjs): a link's
// fragment, a round trip, damaged data refused, and the rates.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import zlib from 'node:zlib';
import './browser_streams.mjs';
import {RATES, nextFactor, rateText} from '../../web/site/playback.mjs';
import {linkOf, replayInFragment, replayOfData} from '../../web/site/share.mjs';

const text = 'quellix-replay 1 game 1.1\n' + 'clock 12:34:56.78\n' + 'key 0.100 n\n'.repeat(500);

test('a link round trip: the same bytes, a start position, and a fragment of base64url only', async () => {
    for (const at of [null, 0, 37]) {
        const link = await linkOf(text, 'http://127.0.0.1:8000/', at);
        const fields = replayInFragment(link.slice(link.indexOf('#')));
        assert.match(fields.data, /^[A-Za-z0-9_-]+$/);
        assert.equal(fields.at, at ?? 0);
        assert.equal(new TextDecoder().decode(await replayOfData(fields.data)), text);
        assert.ok(link.length < text.length / 10, `${link.length} characters for ${text.length} bytes`);
    }
});

test('fragments without a replay, and bad start positions', () => {
    const table = [
        ['', null], ['#', null], ['#at=5', null], ['#replay=', {data: '', at: 0}],
        ['#at=-3&replay=AA', {data: 'AA', at: 0}], ['#at=x&replay=AA', {data: 'AA', at: 0}],
        ['#at=2.5&replay=AA', {data: 'AA', at: 0}], ['#at=12&replay=AA', {data: 'AA', at: 12}],
    ];
    for (const [hash, expected] of table) assert.deepEqual(replayInFragment(hash), expected, hash);
});

test('damaged data is refused, never thrown', async () => {
    const link = await linkOf(text, 'http://x/');
    const data = replayInFragment(link.slice(link.indexOf('#'))).data;
    const table = [
        ['empty', ''], ['not base64url', '%%%'], ['padding', data + '=='], ['a character too many', data.slice(0, 5)],
        ['cut short', data.slice(0, data.length - 8)], ['not deflate', 'SGVsbG8gd29ybGQ'],
    ];
    for (const [label, damaged] of table) assert.equal(await replayOfData(damaged), null, label);
});

test('a link with one character changed anywhere is refused; a link of the raw format still read', async () => {
    const link = await linkOf(text, 'http://x/');
    const data = replayInFragment(link.slice(link.indexOf('#'))).data;
    for (let at = 0; at < data.length; ++at) {
        for (const other of ['A', 'g', '_']) {
            if (data[at] === other) continue;
            const damaged = data.slice(0, at) + other + data.slice(at + 1);
            const bytes = await replayOfData(damaged);
            // The last character's unused low bits may change without changing a byte.
            if (bytes !== null && at === data.length - 1) continue;
            assert.equal(bytes, null, `${other} at ${at}`);
        }
    }
    const raw = zlib.deflateRawSync(Buffer.from(text)).toString('base64url');
    assert.equal(new TextDecoder().decode(await replayOfData(raw)), text);
});

test('a huge replay in a link is read only up to one byte past the reader\'s limit', async () => {
    const link = await linkOf('x'.repeat(17 * 1024 * 1024), 'http://x/');
    const bytes = await replayOfData(replayInFragment(link.slice(link.indexOf('#'))).data);
    assert.equal(bytes.length, 16 * 1024 * 1024 + 1);
});

test('the speeds: 0.25x to 8x, one step at a time, and the address\'s pace shown', () => {
    assert.deepEqual(RATES, [0.25, 0.5, 1, 2, 4, 8]);
    const table = [
        [1, 1, 0.5], [1, -1, 2], [0.125, 1, 0.125], [4, -1, 4], [0, -1, 0.125], [0, 1, 0], [0.3, 1, 0.25], [3, -1, 4],
    ];
    for (const [factor, direction, expected] of table) {
        assert.equal(nextFactor(factor, direction), expected, `${factor} ${direction}`);
    }
    const shown = [[1, '1x'], [0.125, '8x'], [4, '0.25x'], [0, 'at once'], [3, '0.33x']];
    for (const [factor, expected] of shown) assert.equal(rateText(factor), expected, String(factor));
});
