// Writes the meshopt test vectors of cs2-assets with the reference encoder: vertex codec versions 0 and 1 at every
// level, index codec versions 0 and 1, on data shaped like meshes (smooth positions, normals, texture
// coordinates, triangle grids) and on noise. Each vector is <name>.in (the plain bytes) and <name>.enc (the encoded
// stream); vectors.txt lists "<name> <vertex|index> <count> <size>". The index codec keeps each triangle's winding
// but may start it at another corner, so index vectors also get <name>.out, the reference decoder's output.
//
// usage: npm ci && node generate_vectors.mjs <output folder>
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

// The index codec's version is a setting of the encoder module that its JavaScript face does not expose; keep the
// module instance to set it.
let encoderInstance;
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = async (...args) => {
	const result = await instantiate(...args);
	if (result.instance.exports.meshopt_encodeIndexVersion) encoderInstance = result.instance;
	return result;
};
const { MeshoptEncoder, MeshoptDecoder } = await import('meshoptimizer');
await MeshoptEncoder.ready;
await MeshoptDecoder.ready;

const folder = process.argv[2];
if (!folder) throw new Error('usage: node generate_vectors.mjs <output folder>');
mkdirSync(folder, { recursive: true });

// A small deterministic generator, so that running the script again writes the same files.
let seed = 0x2026;
function random() {
	seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
	return seed / 4294967296;
}

const manifest = [];
function write(name, kind, count, size, plain, encoded) {
	writeFileSync(join(folder, `${name}.in`), plain);
	writeFileSync(join(folder, `${name}.enc`), encoded);
	manifest.push(`${name} ${kind} ${count} ${size}`);
}

// Vertices of a wavy surface: position, a packed normal, half-float-like texture coordinates, a colour.
function meshVertices(count, size) {
	const out = new Uint8Array(count * size);
	const view = new DataView(out.buffer);
	for (let i = 0; i < count; ++i) {
		const base = i * size;
		const x = i % 37, y = Math.floor(i / 37);
		const fields = [x * 0.25, y * 0.25, Math.sin(x * 0.3) * Math.cos(y * 0.2) * 4];
		for (let f = 0; f < size / 4; ++f) {
			if (f < 3) view.setFloat32(base + f * 4, fields[f], true);
			else if (f === 3) view.setUint32(base + 12, ((x * 7) & 255) | (((y * 5) & 255) << 8) | (128 << 16) | (255 << 24), true);
			else if (f === 4) view.setUint32(base + 16, ((x * 1771) & 0xffff) | (((y * 1771) & 0xffff) << 16), true);
			else view.setUint32(base + f * 4, (i * 2654435761 + f * 97) >>> (f % 24), true);
		}
	}
	return out;
}

function noise(count, size) {
	const out = new Uint8Array(count * size);
	for (let i = 0; i < out.length; ++i) out[i] = Math.floor(random() * 256);
	return out;
}

function constant(count, size) {
	const out = new Uint8Array(count * size);
	for (let i = 0; i < out.length; ++i) out[i] = (i % size) * 13;
	return out;
}

// Slowly rising 32-bit counters: small deltas that the narrow bit widths and 16-bit deltas pick up.
function counters(count, size) {
	const out = new Uint8Array(count * size);
	const view = new DataView(out.buffer);
	for (let i = 0; i < count; ++i)
		for (let f = 0; f < size / 4; ++f) view.setUint32(i * size + f * 4, 1000 * f + i * (f + 1) + (i % 3), true);
	return out;
}

const vertexData = { mesh: meshVertices, noise, constant, counters };
const vertexShapes = [
	[1, 4], [16, 8], [17, 12], [300, 16], [130, 20], [260, 32], [40, 64], [12, 256], [0, 16],
];
for (const [dataName, make] of Object.entries(vertexData)) {
	for (const [count, size] of vertexShapes) {
		const plain = make(count, size);
		write(`vertex_v0_${dataName}_${count}x${size}`, 'vertex', count, size,
			plain, MeshoptEncoder.encodeVertexBufferLevel(plain, count, size, 2, 0));
		// Noise and constants take the same path at every level; the shaped data exercises each level's choices.
		const levels = dataName === 'mesh' || dataName === 'counters' ? [0, 1, 2, 3] : [2];
		for (const level of levels)
			write(`vertex_v1_l${level}_${dataName}_${count}x${size}`, 'vertex', count, size,
				plain, MeshoptEncoder.encodeVertexBufferLevel(plain, count, size, level, 1));
	}
}

// A grid of quads, two triangles each, in row order: long runs of shared edges and cached vertices.
function gridIndices(columns, rows) {
	const list = [];
	for (let y = 0; y < rows; ++y)
		for (let x = 0; x < columns; ++x) {
			const a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
			list.push(a, c, b, b, c, d);
		}
	return list;
}

function randomTriangles(count, vertices) {
	const list = [];
	for (let i = 0; i < count * 3; ++i) list.push(Math.floor(random() * vertices));
	return list;
}

// Triangles far apart in index space and repeated ones: free indices with large deltas, degenerate triangles.
function scattered(count) {
	const list = [];
	for (let i = 0; i < count; ++i) {
		const base = (i * 40503) % 60000;
		list.push(base, base + 1 + (i % 5), i % 7 === 0 ? base : base + 9000);
		if (i % 11 === 0) list.push(base, base + 1 + (i % 5), i % 7 === 0 ? base : base + 9000);
	}
	return list;
}

const indexData = {
	grid: gridIndices(23, 17),
	random: randomTriangles(500, 400),
	scattered: scattered(300),
	one: [0, 1, 2],
	empty: [],
};
for (const version of [0, 1]) {
	encoderInstance.exports.meshopt_encodeIndexVersion(version);
	for (const [dataName, list] of Object.entries(indexData)) {
		for (const size of [2, 4]) {
			const plain = size === 2 ? new Uint8Array(new Uint16Array(list).buffer) : new Uint8Array(new Uint32Array(list).buffer);
			const name = `index_v${version}_${dataName}_${size}`;
			const encoded = MeshoptEncoder.encodeIndexBuffer(plain, list.length, size);
			write(name, 'index', list.length, size, plain, encoded);
			const decoded = new Uint8Array(list.length * size);
			MeshoptDecoder.decodeIndexBuffer(decoded, list.length, size, encoded);
			writeFileSync(join(folder, `${name}.out`), decoded);
		}
	}
}

writeFileSync(join(folder, 'vectors.txt'), manifest.join('\n') + '\n');
console.log(`wrote ${manifest.length} vectors to ${folder}`);
