// The arithmetic of showing the program's picture, apart from any canvas:
// its colours and the canvas size it is drawn at.
export const kPictureWidth = 640;
export const kPictureHeight = 350;

// The colour numbers' RGBA as the words of the canvas's bytes, written
// byte by byte (clamped, as the canvas's bytes are) so that the words are
// right in either byte order; number 0 holds the background colour.  Kept
// from picture to picture with the word view of the last canvas buffer: a
// flight allocates nothing per picture.
const colourBytes = new Uint8ClampedArray(16 * 4);
const colourWords = new Uint32Array(colourBytes.buffer);
let lastRgba = null;
let lastWords = null;

function fillColourWords(background, palette) {
  for (let number = 0; number < 16; ++number) {
    const rgb = palette[number === 0 ? background & 15 : number];
    colourBytes[4 * number] = rgb >>> 16;
    colourBytes[4 * number + 1] = (rgb >>> 8) & 255;
    colourBytes[4 * number + 2] = rgb & 255;
    colourBytes[4 * number + 3] = 255;
  }
}

// Writes the picture into rgba (kPictureWidth * kPictureHeight * 4 bytes,
// starting on a word), one word a pixel.  pixels: colour numbers row by
// row; colour 0 shows as the background colour; palette: the 16 colours as
// 0xRRGGBB.
export function paintPicture(pixels, background, palette, rgba) {
  fillColourWords(background, palette);
  if (rgba !== lastRgba) {
    lastWords = new Uint32Array(rgba.buffer, rgba.byteOffset, kPictureWidth * kPictureHeight);
    lastRgba = rgba;
  }
  const words = lastWords;
  for (let k = 0; k < kPictureWidth * kPictureHeight; ++k) words[k] = colourWords[pixels[k] & 15];
}

// The canvas's size in device pixels for a box shown width x height CSS
// pixels at ratio device pixels each: one canvas pixel per screen pixel.
export function devicePixels(width, height, ratio) {
  const scale = ratio || 1;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}
