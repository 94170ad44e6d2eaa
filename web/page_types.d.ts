// What the page's modules use that TypeScript 4.8's DOM library does not declare, for tsconfig.json.

interface Window {
    webkitAudioContext?: typeof AudioContext; // Safari before 14.1
    // The page's one global (main.mjs): what the head's script hands main.mjs, then the tests' hook.
    quellix: {boot?: {earlyKeys: unknown; compiled: unknown; layout: unknown}} & Record<string, unknown>;
}

declare class CompressionStream extends TransformStream<Uint8Array, Uint8Array> {
    constructor(format: 'deflate' | 'deflate-raw' | 'gzip');
}

declare class DecompressionStream extends TransformStream<Uint8Array, Uint8Array> {
    constructor(format: 'deflate' | 'deflate-raw' | 'gzip');
}
