// The arithmetic of showing the program's picture, apart from any canvas:
// its colours and the canvas size it is drawn at.
export const kPictureWidth = 640;
export const kPictureHeight = 350;

// Writes the picture into rgba (kPictureWidth * kPictureHeight * 4 bytes).
// pixels: colour numbers row by row; colour 0 shows as the background
// colour; palette: the 16 colours as 0xRRGGBB.
export function paintPicture(pixels, background, palette, rgba) {
  const shownAsZero = palette[background & 15];
  for (let k = 0; k < kPictureWidth * kPictureHeight; ++k) {
    const number = pixels[k] & 15;
    const rgb = number === 0 ? shownAsZero : palette[number];
    rgba[4 * k] = rgb >>> 16;
    rgba[4 * k + 1] = (rgb >>> 8) & 255;
    rgba[4 * k + 2] = rgb & 255;
    rgba[4 * k + 3] = 255;
  }
}

// The canvas's size in device pixels for a box shown width x height CSS
// pixels at ratio device pixels each: one canvas pixel per screen pixel.
export function devicePixels(width, height, ratio) {
  const scale = ratio || 1;
  return { width: Math.max(1, Math.round(width * scale)), height: Math.max(1, Math.round(height * scale)) };
}
