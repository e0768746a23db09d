// The programs the page can run, in a fixed table: a name is looked up
// only among these, never on an object with inherited properties.
const kPrograms = new Map([
  ['wingsim87', { name: 'wingsim87', script: './wingsim87.js', wasm: 'wingsim87.wasm' }],
  ['wingsim', { name: 'wingsim', script: './wingsim.js', wasm: 'wingsim.wasm' }],
]);

export const programNames = Object.freeze([...kPrograms.keys()]);

// The table's entry for name; throws "unknown program 'NAME'" otherwise.
export function findProgram(name) {
  const entry = typeof name === 'string' ? kPrograms.get(name) : undefined;
  if (entry === undefined) throw new Error(`unknown program '${String(name)}'`);
  return entry;
}
