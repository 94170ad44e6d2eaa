// Writes the list of the functions that Asyncify must instrument in the page's module: those that
// can be on the stack when the game waits on the page (the imports named on the command line by
// their C names, e.g. quellix_next_key for an EM_ASYNC_JS function of that name), and
// no others. The page is linked with it (-sASYNCIFY_ONLY=@list); without such a list Asyncify takes
// every function that calls any function pointer, or any call that can throw, as one that may wait,
// which is most of the module, and the module grows by half.
//
//   node asyncify_only.mjs MODULE.wasm LIST_OUT IMPORT...
//
// MODULE.wasm is the page linked the same way with its function names (--profiling-funcs), read
// through Binaryen's wasm-dis (WASM_DIS, or wasm-dis on the PATH). The call graph, reversed from the
// waiting imports:
// - a direct call is an edge;
// - a call through an index into the function table (call_indirect) may reach any function in the
//   table of exactly that type (WebAssembly checks the type at the call);
// - a call that may throw goes out to the runtime's invoke_<signature>(index, ...), which calls the
//   function at that index through dynCall_<signature>: an edge to that function when the index is a
//   constant, else to every table function of that signature, and the dynCall on the path too.
// The list errs on the side of more: a missed function would break the game at its first wait
// through it, which the page tests' build with assertions (-sASSERTIONS, Asyncify's asserts) catches.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';

const [modulePath, listPath, ...waiting] = process.argv.slice(2);
if (!modulePath || !listPath || waiting.length === 0) {
    console.error('usage: node asyncify_only.mjs MODULE.wasm LIST_OUT IMPORT...');
    process.exit(2);
}
const text = execFileSync(process.env.WASM_DIS || 'wasm-dis', [modulePath], {encoding: 'utf8', maxBuffer: 1 << 30});
const lines = text.split('\n');

const LETTERS = {none: 'v', i32: 'i', i64: 'j', f32: 'f', f64: 'd'};
// "(param i32 i32) (result i32)" -> "iii" (the result first, as in dynCall_iii)
function signatureOf(declaration) {
    const params = [...declaration.matchAll(/\(param (?:\$\S+ )?([^)]*)\)/g)].flatMap((match) => match[1].trim().split(/\s+/));
    const result = declaration.match(/\(result ([^)]*)\)/);
    return (result ? LETTERS[result[1].trim()] : 'v') + params.map((type) => LETTERS[type]).join('');
}

const types = new Map(); // type name -> signature
const importOf = new Map(); // function name -> import name
const signatures = new Map(); // function name -> signature
const calls = new Map(); // function name -> [{kind: 'direct'|'indirect'|'invoke', ...}]
let table = [];
let current = null;
for (let i = 0; i < lines.length; ++i) {
    const line = lines[i];
    let match;
    if ((match = line.match(/^ \(type \$(\S+) \(func(.*)\)\)$/))) {
        types.set(match[1], signatureOf(match[2]));
    } else if ((match = line.match(/^ \(import "[^"]*" "([^"]+)" \(func \$(\S+)(.*)\)\)$/))) {
        importOf.set(match[2], match[1]);
        signatures.set(match[2], signatureOf(match[3]));
    } else if ((match = line.match(/^ \(elem \(i32\.const (\d+)\) (.*)\)$/))) {
        const names = match[2].split(' ').map((name) => name.replace(/^\$/, ''));
        table = [];
        table[Number(match[1]) + names.length - 1] = undefined;
        names.forEach((name, at) => { table[Number(match[1]) + at] = name; });
    } else if ((match = line.match(/^ \(func \$(\S+)(.*)$/))) {
        current = match[1];
        const type = match[2].match(/^ \(type \$(\S+)\)/);
        signatures.set(current, type ? types.get(type[1]) : signatureOf(match[2]));
        calls.set(current, []);
    } else if (current !== null && (match = line.match(/\(call \$([^\s)]+)/))) {
        const callee = match[1];
        // Imports are known by their names inside the module (an optimised link renames the imports
        // themselves): the C function's name, invoke_<signature> or legalimport$invoke_<signature>.
        const invoke = importOf.has(callee) && callee.match(/^(?:legalimport\$)?invoke_(\w+)$/);
        if (invoke) {
            const index = (lines[i + 1] || '').match(/^\s*\(i32\.const (-?\d+)\)$/);
            calls.get(current).push({kind: 'invoke', signature: invoke[1], index: index ? Number(index[1]) : null});
        } else {
            calls.get(current).push({kind: 'direct', callee});
        }
    } else if (current !== null && (match = line.match(/\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)/))) {
        calls.get(current).push({kind: 'indirect', signature: types.get(match[1])});
    }
}
if (table.length === 0 || calls.size === 0) {
    console.error(`asyncify_only: no functions or no table found in ${modulePath}`);
    process.exit(1);
}

const inTable = (signature) => table.filter((name) => name !== undefined && signatures.get(name) === signature);
const targets = new Set(waiting.map((name) => {
    if (!importOf.has(name)) {
        console.error(`asyncify_only: ${modulePath} imports no function ${name}`);
        process.exit(1);
    }
    return name;
}));

// Callers of each function, over every kind of edge.
const callers = new Map();
const edge = (from, to) => {
    if (!callers.has(to)) callers.set(to, new Set());
    callers.get(to).add(from);
};
for (const [caller, list] of calls) {
    for (const call of list) {
        if (call.kind === 'direct') {
            edge(caller, call.callee);
        } else if (call.kind === 'indirect') {
            for (const callee of inTable(call.signature)) edge(caller, callee);
        } else {
            // invoke_X(index, ...) -> dynCall_X -> the function at index
            const dynCall = `dynCall_${call.signature}`;
            const callees = call.index !== null ? [table[call.index]].filter(Boolean) : inTable(call.signature);
            for (const callee of callees) {
                edge(caller, callee);
                if (calls.has(dynCall)) edge(dynCall, callee);
                if (calls.has(`legalstub$${dynCall}`)) edge(`legalstub$${dynCall}`, callee);
            }
        }
    }
}

const reached = new Set();
const queue = [...targets];
while (queue.length) {
    const at = queue.pop();
    for (const caller of callers.get(at) || []) {
        if (reached.has(caller) || importOf.has(caller)) continue;
        reached.add(caller);
        queue.push(caller);
    }
}
// wasm-dis writes a name's special characters as \XX escapes; Asyncify matches the names themselves.
// It reads the list split at commas that stand outside brackets, and emcc reads '.' as a blank ('#' as '&', '?' as ','): a
// name with a '.', or with brackets that do not pair up ("operator<<="), is written with wildcards (*)
// in their place, which can only match more functions than the one meant, never fewer.
const unescaped = (name) => name.replace(/\\([0-9a-fA-F]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
function balanced(name) {
    const open = [];
    const pairs = {')': '(', '>': '<', ']': '[', '}': '{'};
    for (const c of name) {
        if ('(<[{'.includes(c)) open.push(c);
        else if (c in pairs && open.pop() !== pairs[c]) return false;
    }
    return open.length === 0;
}
const pattern = (name) => (balanced(name) ? name : name.replace(/[<>[\]{}(),]/g, '*')).replace(/[.#?]/g, '*').replace(/\*+/g, '*');
const list = [...new Set([...reached].filter((name) => !name.startsWith('asyncify_')).map(unescaped).map(pattern))].sort();
if (list.length === 0) {
    console.error(`asyncify_only: nothing in ${modulePath} reaches ${waiting.join(', ')}`);
    process.exit(1);
}
fs.writeFileSync(listPath, list.join('\n') + '\n');
console.log(`asyncify_only: ${list.length} of ${calls.size} functions can wait on the page`);
