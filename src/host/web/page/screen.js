// The screen: the program's 640 x 350 picture of colour numbers drawn on a
// canvas in the 4:3 shape the original screen had.  The picture is scaled
// with nearest-neighbour pixels straight into a canvas as large as the
// displayed size in device pixels, so it stays crisp on high-density
// screens and follows every resize.
import { devicePixels, kPictureHeight, kPictureWidth, paintPicture } from './picture.js';

let canvas = null;
let source = null;
let sourceContext = null;
let image = null;
let palette = new Uint32Array(16);
let pictures = 0;
let firstPictureAt = null;
let firstPictureCallbacks = [];

function redraw() {
  if (canvas === null) return;
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.drawImage(source, 0, 0, canvas.width, canvas.height);
}

function fitToDisplay() {
  const box = canvas.getBoundingClientRect();
  const { width, height } = devicePixels(box.width, box.height, window.devicePixelRatio);
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  redraw();
}

// The canvas to draw on; it is resized with the page.
export function attach(element) {
  source = document.createElement('canvas');
  source.width = kPictureWidth;
  source.height = kPictureHeight;
  sourceContext = source.getContext('2d');
  image = sourceContext.createImageData(kPictureWidth, kPictureHeight);
  canvas = element;
  new ResizeObserver(fitToDisplay).observe(canvas);
  // A change of zoom or a move to another screen changes the ratio only.
  window.addEventListener('resize', fitToDisplay);
  fitToDisplay();
}

// The 16 colours as 0xRRGGBB, as the program's palette has them.
export function setPalette(colours) {
  palette = Uint32Array.from(colours);
}

// pixels: 640 x 350 colour numbers row by row; colour 0 shows as the
// background colour.
export function show(pixels, background) {
  paintPicture(pixels, background, palette, image.data);
  sourceContext.putImageData(image, 0, 0);
  redraw();
  pictures += 1;
  if (firstPictureAt === null) {
    firstPictureAt = performance.now();
    for (const callback of firstPictureCallbacks) callback();
    firstPictureCallbacks = [];
  }
}

// Calls callback when the first picture shows.
export function onFirstPicture(callback) {
  if (firstPictureAt !== null) callback();
  else firstPictureCallbacks.push(callback);
}

export function clear() {
  sourceContext.fillStyle = '#000';
  sourceContext.fillRect(0, 0, kPictureWidth, kPictureHeight);
  redraw();
}

// How many pictures the screen has shown, and when the first one came
// (milliseconds since the page's navigation started; null before it).
export const pictureCount = () => pictures;
export const firstPicture = () => firstPictureAt;
