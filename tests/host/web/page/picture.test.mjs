// The picture's colours and the canvas size it is drawn at.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { devicePixels, paintPicture } from '../../../../src/host/web/page/picture.js';

test('colour 0 shows as the background colour; numbers keep their low four bits', () => {
  const palette = Array.from({ length: 16 }, (_, k) => 0x010203 * k);
  const pixels = new Uint8Array(640 * 350);
  pixels.set([0, 1, 15, 16 + 2, 255]);
  const rgba = new Uint8ClampedArray(640 * 350 * 4);
  paintPicture(pixels, 16 + 7, palette, rgba);
  assert.deepEqual(Array.from(rgba.subarray(0, 20)), [
    [7, 14, 21, 255], // 0: the background, colour 7
    [1, 2, 3, 255],
    [15, 30, 45, 255],
    [2, 4, 6, 255],
    [15, 30, 45, 255],
  ].flat());
  assert.deepEqual(Array.from(rgba.subarray(rgba.length - 4)), [7, 14, 21, 255]);
});

test('the canvas has one pixel per device pixel, at least one', () => {
  const kCases = [
    [[960, 720, 1], { width: 960, height: 720 }],
    [[960, 720, 2], { width: 1920, height: 1440 }],
    [[333.4, 250.2, 1.5], { width: 500, height: 375 }],
    [[100, 75, undefined], { width: 100, height: 75 }],
    [[0, 0, 2], { width: 1, height: 1 }],
  ];
  for (const [args, size] of kCases) assert.deepEqual(devicePixels(...args), size, String(args));
});
