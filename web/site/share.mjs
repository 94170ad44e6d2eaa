// A replay as a link: the recording compressed (deflate, in zlib's format) and written in base64url
// in the address's fragment, which no browser sends to a server. `#replay=DATA` plays it from the
// start; `#at=N&replay=DATA` from the page after N keys. The zlib format's check (Adler-32) finds a
// link damaged anywhere: one character changed may well still inflate to a replay the reader takes,
// another game's. A change in bits that inflate passes over (the padding after the last block, a
// back-reference moved to the same text) is no damage: the recording is as it was, and plays. Links
// made before the check are raw deflate, read as they were, without it.
import {REPLAY_LIMIT} from './replay_rules.mjs';

export const DAMAGED = 'This replay link is damaged: it does not hold a replay this page can read.';

function base64url(bytes) {
    let binary = '';
    for (let at = 0; at < bytes.length; at += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function bytesOfBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
}

// All of a stream's bytes, or no more than `limit` + 1 of them.
async function collect(stream, limit) {
    const reader = stream.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        if (length > limit) {
            reader.cancel().catch(() => {});
            break;
        }
    }
    const bytes = new Uint8Array(Math.min(length, limit + 1));
    let at = 0;
    for (const part of parts) {
        const piece = part.subarray(0, bytes.length - at);
        bytes.set(piece, at);
        at += piece.length;
        if (at === bytes.length) break;
    }
    return bytes;
}

// The link that plays `text` (a replay), on the page at `base` (an address without its fragment).
export async function linkOf(text, base, at = null) {
    const stream = new Blob([text]).stream().pipeThrough(new CompressionStream('deflate'));
    const data = base64url(await collect(stream, Infinity));
    return `${base}#${at !== null ? `at=${at}&` : ''}replay=${data}`;
}

// What the fragment (location.hash) asks for: {data, at} (at: the key to start at, or 0), or null for
// a fragment that holds no replay.
export function replayInFragment(hash) {
    if (!hash || hash.length < 2) return null;
    const fields = new URLSearchParams(hash.slice(1));
    const data = fields.get('replay');
    if (data === null) return null;
    const at = Number(fields.get('at') || 0);
    return {data, at: Number.isSafeInteger(at) && at > 0 ? at : 0};
}

// Whether the bytes begin as a zlib stream does (deflate, a window of 32 KB at most, the header's
// check): a raw deflate stream never does, for that would be a stored block that is not the last,
// which no compressor starts a text with.
const zlibHeader = (bytes) => bytes.length >= 2 && (bytes[0] & 0x0f) === 8 && bytes[0] >> 4 <= 7 && ((bytes[0] << 8) | bytes[1]) % 31 === 0;

// The replay's bytes (as much of them as the replay reader looks at), or null for a damaged link.
export async function replayOfData(data) {
    const compressed = bytesOfBase64url(data);
    if (compressed === null || compressed.length === 0) return null;
    try {
        const format = zlibHeader(compressed) ? 'deflate' : 'deflate-raw';
        const stream = new Blob([compressed]).stream().pipeThrough(new DecompressionStream(format));
        return await collect(stream, REPLAY_LIMIT);
    } catch {
        return null;
    }
}
