// What the browsers the page supports have and node 18 lacks: CompressionStream and
// DecompressionStream in the 'deflate-raw' format (node has it from 21.2, Chromium from 103, Firefox
// from 113). Imported by the tests of the page's scripts before the scripts themselves; where node has
// the format it changes nothing, and any other format still goes to node's own streams.
import zlib from 'node:zlib';

function hasDeflateRaw() {
    try {
        new CompressionStream('deflate-raw');
        return true;
    } catch {
        return false;
    }
}

// A TransformStream around one of zlib's streams: chunks written in, its output read out, its error
// (a damaged input) the stream's error. A reader that cancels ends the engine.
function zlibTransform(engine) {
    const ended = new Promise((resolve, reject) => {
        engine.on('end', resolve);
        engine.on('error', reject);
    });
    return new TransformStream({
        start(controller) {
            engine.on('data', (chunk) => {
                try {
                    controller.enqueue(new Uint8Array(chunk));
                } catch {
                    engine.destroy();
                }
            });
            ended.catch((error) => controller.error(error));
        },
        transform(chunk) {
            return new Promise((resolve, reject) => engine.write(chunk, (error) => (error ? reject(error) : resolve())));
        },
        flush() {
            engine.end();
            return ended;
        },
    });
}

function withDeflateRaw(Native, makeEngine) {
    return class {
        constructor(format) {
            const transform = format === 'deflate-raw' ? zlibTransform(makeEngine()) : new Native(format);
            this.readable = transform.readable;
            this.writable = transform.writable;
        }
    };
}

if (!hasDeflateRaw()) {
    globalThis.CompressionStream = withDeflateRaw(globalThis.CompressionStream, () => zlib.createDeflateRaw());
    globalThis.DecompressionStream = withDeflateRaw(globalThis.DecompressionStream, () => zlib.createInflateRaw());
}
