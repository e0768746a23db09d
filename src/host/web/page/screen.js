// The screen: the program's 640 x 350 picture of colour numbers drawn on a
// canvas in the 4:3 shape the original screen had.  The picture is scaled
// with nearest-neighbour pixels straight into a canvas as large as the
// displayed size in device pixels, so it stays crisp on high-density
// screens and follows every resize.
'use strict';

const wingsimScreen = (() => {
  const kWidth = 640;
  const kHeight = 350;
  const source = document.createElement('canvas');
  source.width = kWidth;
  source.height = kHeight;
  const sourceContext = source.getContext('2d');
  const image = sourceContext.createImageData(kWidth, kHeight);
  let canvas = null;
  let palette = new Uint32Array(16);
  let pictures = 0;
  let firstPictureAt = null;

  function redraw() {
    if (canvas === null) return;
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  function fitToDisplay() {
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(box.width * ratio));
    const height = Math.max(1, Math.round(box.height * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    redraw();
  }

  // The canvas to draw on; it is resized with the page.
  function attach(element) {
    canvas = element;
    new ResizeObserver(fitToDisplay).observe(canvas);
    // A change of zoom or a move to another screen changes the ratio only.
    window.addEventListener('resize', fitToDisplay);
    fitToDisplay();
  }

  // The 16 colours as 0xRRGGBB, as the program's palette has them.
  function setPalette(colours) {
    palette = Uint32Array.from(colours);
  }

  // pixels: 640 x 350 colour numbers row by row; colour 0 shows as the
  // background colour.
  function show(pixels, background) {
    const rgba = image.data;
    for (let k = 0; k < kWidth * kHeight; ++k) {
      const number = pixels[k] & 15;
      const rgb = palette[number === 0 ? background & 15 : number];
      rgba[4 * k] = rgb >>> 16;
      rgba[4 * k + 1] = (rgb >>> 8) & 255;
      rgba[4 * k + 2] = rgb & 255;
      rgba[4 * k + 3] = 255;
    }
    sourceContext.putImageData(image, 0, 0);
    redraw();
    pictures += 1;
    if (firstPictureAt === null) firstPictureAt = performance.now();
  }

  function clear() {
    sourceContext.fillStyle = '#000';
    sourceContext.fillRect(0, 0, kWidth, kHeight);
    redraw();
  }

  return {
    attach,
    setPalette,
    show,
    clear,
    pictureCount: () => pictures,
    firstPictureAt: () => firstPictureAt,
    width: kWidth,
    height: kHeight,
  };
})();
