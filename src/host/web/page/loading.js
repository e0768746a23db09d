// The indicator shown over the screen while the program loads, with the
// share of it fetched so far, until the first picture (or a question, an
// error) takes its place.
const byId = (id) => document.getElementById(id);

// Shows the indicator; returns progress(fraction 0 .. 1) and hide().
export function startLoading() {
  const box = byId('loading');
  box.hidden = false;
  const progress = (fraction) => {
    const percent = Math.round(100 * Math.min(1, Math.max(0, fraction)));
    box.setAttribute('aria-valuenow', String(percent));
    byId('loading-done').style.width = `${percent}%`;
    byId('loading-text').textContent = `Loading… ${percent}%`;
  };
  progress(0);
  return { progress, hide: () => (box.hidden = true) };
}
